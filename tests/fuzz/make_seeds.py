#!/usr/bin/env python3
"""Writes the starting inputs of the fuzz targets into corpus/<target>/.

Run it again after changing a seed here; inputs found by fuzzing that once
broke a reader are added to the corpus by hand (named regression-*), and
this script leaves them alone. Inputs named regression-expanding-* are
archives built to expand past the readers' limits: slow by design, so
scripts/fuzz.sh does not start from them (CTest still runs them).
"""
import io
import json
import os
import plistlib
import subprocess
import tempfile
import zipfile
from plistlib import UID

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def bplist(value):
    return plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False)


def archive(objects, root=1):
    """A keyed archive; objects[0] is UID 1."""
    return bplist({"$archiver": "NSKeyedArchiver", "$version": 100000,
                   "$top": {"root": UID(root)}, "$objects": ["$null"] + objects})


def cls(name, *supers):
    return {"$classname": name, "$classes": [name, *supers, "NSObject"]}


def nested_arrays(levels, fan_out, leaves):
    objects = [cls("NSArray")]
    for _ in range(levels - 1):
        objects.append({"$class": UID(1), "NS.objects": [UID(len(objects) + 2)] * fan_out})
    objects.append({"$class": UID(1), "NS.objects": leaves})
    return archive(objects, root=2)


def shared_long_string():
    objects = [cls("NSArray"), "x" * 2000,
               {"$class": UID(1), "NS.objects": [UID(2)] * 400},
               {"$class": UID(1), "NS.objects": [UID(3)] * 400}]
    return archive(objects, root=4)


# ---- Keyed archives.
put("keyed_archive", "string-root", archive(["hello"]))
put("keyed_archive", "values", archive([
    {"$class": UID(2), "NS.keys": [UID(3), UID(4), UID(5)], "NS.objects": [UID(6), UID(7), UID(9)]},
    cls("NSDictionary"), "date", "colour", "list",
    {"$class": UID(8), "NS.time": 700000000.5}, {"$class": UID(10), "UIRed": 1.0, "UIGreen": 0.5,
                                                 "UIBlue": 0.0, "UIAlpha": 1.0},
    cls("NSDate"),
    {"$class": UID(11), "NS.objects": [UID(12), 42, 2.5, True]},
    cls("UIColor"), cls("NSArray"), "text"]))
put("keyed_archive", "record", archive([
    {"$class": UID(2), "imageName": UID(3), "frame": UID(4), "count": 3},
    cls("Sticker"), "heart", "{{1, 2}, {30, 40}}"]))
put("keyed_archive", "regression-expanding-plain-values-in-nested-arrays", nested_arrays(3, 400, [7] * 400))
put("keyed_archive", "regression-expanding-shared-long-string", shared_long_string())
put("keyed_archive", "regression-expanding-shared-arrays", nested_arrays(10, 10, []))

# ---- The draft list. Drafts as the app writes them, one of every type, are
# written by the program fuzz_draft_seeds of the fuzz build (DraftSeeds.cpp):
# draft_list/every-type and each draft's own record in draft_contents/.
def draft(name_uid, date_uid, kind):
    return {"$class": UID(2), "draftName": UID(name_uid), "draftDate": UID(date_uid), "draftType": kind,
            "draftImage": UID(0)}

put("draft_list", "two-drafts", archive([
    {"$class": UID(5), "NS.objects": [UID(3), UID(8)]},
    cls("Draft"),
    draft(4, 6, 0), "Draft 1",
    cls("NSArray"),
    {"$class": UID(7), "NS.time": 700000000.0}, cls("NSDate"),
    draft(9, 6, 1), "Draft 2"], root=1))
put("draft_list", "unsafe-folder-name", archive([
    {"$class": UID(5), "NS.objects": [UID(3)]},
    cls("Draft"), draft(4, 6, 0), "../../outside", cls("NSArray"),
    {"$class": UID(7), "NS.time": 1.0}, cls("NSDate")]))
put("draft_list", "regression-expanding-plain-values-in-nested-arrays", nested_arrays(3, 400, [7] * 400))
put("draft_list", "regression-expanding-shared-long-string", shared_long_string())

# ---- The defaults file.
put("defaults_file", "typical", bplist({
    "Draft": b"\x00\x01", "isFirstLaunch": True, "count": 12, "scale": 0.5, "name": "Velta \u00e9t\u00e9",
    "list": ["a", 1, {"b": []}], "when": __import__("datetime").datetime(2024, 5, 1, 12, 0, 0)}))
put("defaults_file", "empty", bplist({}))
# Keys stored as single-byte text with bytes that are not UTF-8.
keys = bplist({"a?": "one", "b?": "two", "c!": "x?y"})
put("defaults_file", "regression-keys-not-utf8",
    keys.replace(b"a?", b"a\xff").replace(b"b?", b"b\xff").replace(b"c!", b"a\xfe").replace(b"x?y", b"x\xc3y"))

# ---- Binary property lists.
put("binary_plist", "every-type", bplist({
    "int8": 7, "int16": 300, "int32": 70000, "int64": -(2 ** 40), "real": 0.1, "bool": False,
    "data": bytes(range(20)), "text": "plain", "unicode": "gr\u00f6\u00dfe \U0001F600",
    "date": __import__("datetime").datetime(2001, 1, 1), "array": [1, [2, [3]]], "uid": UID(5)}))
put("binary_plist", "array-of-strings", bplist(["x" * 20, "y", "x" * 20]))
put("binary_plist", "regression-keys-not-utf8",
    keys.replace(b"a?", b"a\xff").replace(b"b?", b"b\xff"))

# ---- Zip packs.
def zipped(entries, method=zipfile.ZIP_DEFLATED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data in entries:
            z.writestr(name, data)
    return out.getvalue()

put("zip_extraction", "pack", zipped([("pack/", b""), ("pack/a.png", b"\x89PNG" * 8),
                                      ("pack/sub/b.txt", b"hello " * 50)]))
put("zip_extraction", "stored", zipped([("one.txt", b"1"), ("two.txt", b"22")], zipfile.ZIP_STORED))
put("zip_extraction", "escaping-name", zipped([("pack/../../evil.txt", b"no")]))
put("zip_extraction", "macos-extras", zipped([("pack/x.txt", b"x"), ("__MACOSX/pack/._x.txt", b"y"),
                                              ("pack/.DS_Store", b"z")]))

# ---- Pictures, made by ffmpeg.
def ffmpeg(args, suffix):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "out" + suffix)
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", *args, path], check=True)
        with open(path, "rb") as f:
            return f.read()

put("image_decoding", "small.jpg", ffmpeg(["-f", "lavfi", "-i", "testsrc=s=16x12", "-frames:v", "1"], ".jpg"))
put("image_decoding", "small.png", ffmpeg(["-f", "lavfi", "-i", "testsrc=s=8x6", "-frames:v", "1",
                                           "-pix_fmt", "rgba"], ".png"))
put("image_decoding", "animated.gif", ffmpeg(["-f", "lavfi", "-i", "testsrc=s=8x8:r=4", "-t", "0.5"], ".gif"))
put("image_decoding", "grey.png", ffmpeg(["-f", "lavfi", "-i", "color=c=gray:s=5x3", "-frames:v", "1",
                                          "-pix_fmt", "gray"], ".png"))

# ---- Back-end answers.
put("backend_answer", "sign-in", json.dumps({"Status": 1, "Message": "ok", "Result": {
    "userID": 12, "userName": "ann", "userEmail": "a@b.c", "userProfilePhoto": None}}))
put("backend_answer", "list", json.dumps([1, 2.5, "x", {"a": [None, True]}]))
put("backend_answer", "not-json", "<html>502</html>")
put("backend_answer", "not-utf8", b'{"a": "\xff"}')

# ---- Text forms.
for name, text in [("rect", "{{1, 2}, {3.5, -4}}"), ("point", "{1e3, 2}"), ("transform", "[1, 0, 0, 1, 10, 20]"),
                   ("frame", "7_7_306_306|7_163_150_150|163_163_150_150"), ("hex", "#80FF8800"),
                   ("components", "[1 0.5 0 1]"), ("cell-fractions", "7.25_7.5_305.75_0.1")]:
    put("text_forms", name, text)


# ---- Answers nested about as deep as answers get (readers must refuse far
# deeper ones); -max_len in scripts/fuzz.sh lets fuzzing grow them further.
def nested(levels, inner):
    return "[" * levels + inner + "]" * levels


# ---- Store answers: a pack list and the "getStore" catalogue.
def pack(name, **extra):
    return {"id": "1", "categoryName": name, "displayName": name.title(), "description": "Pack " + name,
            "count": "12", "date": "2024-05-01 12:00:00", "isColor": "1", "isGIF": "0", **extra}


put("store_answer", "pack-list", json.dumps({"Status": 1, "Url": "https://cdn.invalid/stickers/", "Result": [
    pack("hearts"), pack("stars", isGIF="1", date="not a date"), pack("../outside"), 7, None]}))
put("store_answer", "catalogue", json.dumps({"Url": "https://cdn.invalid/", "Category": [
    {"id": 1, "name": "Featured", "moreTitle": "See all", "type": "102", "items": [
        {"id": "5", "categoryId": "2", "categoryName": "Summer", "categoryDetail": "x", "categoryImage": "summer",
         "suburl": "banners", "categoryType": "101", "categoryUrl": "https://cdn.invalid/summer", "count": 3}]},
    {"id": "2", "name": "Stickers", "type": 1, "items": [
        {"id": 9, "categoryName": "hearts", "suburl": "stickers", "isGIF": "1", "type": "1"},
        {"categoryName": "a/b", "type": "1"}, "tile"]},
    {"id": "x", "type": "-3", "items": {}}]}))
put("store_answer", "nested", '{"Url": "u", "Result": [' + nested(200, '{"categoryName": "deep"}') + ']}')

# ---- Template answers: a catalogue, one category's list, the trending list.
component = {"type": 2, "frame": "{{10, 20}, {300, 100}}", "indexOfComponent": "1", "textDefault": "Hello",
             "textFontName": "Roboto-Bold", "textFontFileName": "Roboto-Bold.ttf", "textFontSize": "44.5",
             "textColor": "1 0 0 1", "textAlignment": "center", "textKeyboardType": "phone", "textLimit": 20,
             "shadowColor": "-2", "textShadowSize": "{2, 2}", "cornerRadius": 4, "userInteraction": "1"}
template = {"templateId": 11, "name": "party-one", "categoryName": "Party", "categoryId": "3", "size": "{1080, 1350}",
            "backgroundColor": "0.2 0.3 0.4 1", "needToDownload": "1", "value": 2, "components": [component, None]}
put("template_answer", "catalogue", json.dumps({"Url": "https://cdn.invalid/templates/",
                                                "FontUrl": "https://cdn.invalid/f/",
                                                "Result": [{"id": 3, "categoryName": "Party", "value": "1",
                                                            "Template": [template, "x"]},
                                                           {"id": "4", "categoryName": "Cards"}]}))
put("template_answer", "category-list", json.dumps({"Url": "https://cdn.invalid/", "Result": [template, None, 2.5]}))
put("template_answer", "trending", json.dumps({"Url": "https://cdn.invalid/t/", "Result": [
    {"categoryId": "3", "categoryName": "Party", "name": "party one", "size": "{1080, 1350}"},
    {"categoryId": "x", "size": "{0, 5}"}, []]}))
put("template_answer", "nested", '{"Result": [{"id": 1, "Template": ' + nested(200, "{}") + '}]}')

# ---- Free-photo lists and the update lookup.
photo = {"id": "Ab-3_x", "urls": {"thumb": "https://img.invalid/t.jpg", "regular": "https://img.invalid/r.jpg"}}
put("service_answer", "latest", json.dumps([photo, {"id": "../up", "urls": {}}, {"id": 5}, "x"]))
put("service_answer", "search", json.dumps({"total": 2, "results": [photo, {"id": ".", "urls": None}]}))
put("service_answer", "update", json.dumps({"resultCount": 1,
                                           "results": [{"version": "3.4.0", "releaseNotes": "New"}]}))
put("service_answer", "nested", '{"results": ' + nested(200, "") + "}")

# An answer nested far deeper than the readers accept: at 100,000 levels it
# once overflowed the stack where an answer was written back out (logged,
# cached) level by level; it must now be refused whole.
FAR_TOO_DEEP = 100_000
put("backend_answer", "regression-far-too-deep", '{"Result": ' + nested(FAR_TOO_DEEP, "1") + "}")

# ---- Addresses: request addresses, a pack's name and address, notification media.
for name, text in [("request", "https://user:secret@cdn.invalid:8443/a/b%20c?key=secret#part"),
                   ("loopback", "http://[::1]:8080/velta/api/login"),
                   ("pack", "hearts & stars\nhttps://cdn.invalid/stickers/hearts & stars.zip"),
                   ("pack-elsewhere", "hearts\nhttp://cdn.invalid/get?name=hearts#x"),
                   ("media", "https://img.invalid/a/..%2Fphoto%20one.JPG?x=1"),
                   ("payload", json.dumps({"aps": {"alert": "Hi"},
                                           "fcm_options": {"image": "https://img.invalid/x.png"}})),
                   ("payload-video", json.dumps({"video": "http://v.invalid/clip.mp4", "fcm_options": {}}))]:
    put("address", name, text)

# ---- Cached records: the store catalogue cache, a pack-list cache, a JSON
# answer kept as a property list.
sticker = {"$class": UID(3), "strId": UID(4), "strName": UID(5), "strUrl": UID(6), "progress": 1.0, "itemType": 1,
           "dateAdded": UID(7)}
put("cached_record", "store-cache", archive([
    {"$class": UID(2), "NS.objects": [UID(9)]}, cls("NSArray"), cls("StickerClass"), "1", "hearts",
    "https://cdn.invalid/hearts.zip", {"$class": UID(8), "NS.time": 700000000.0}, cls("NSDate"),
    {"$class": UID(10), "sectionId": 2, "sectionName": UID(11), "sectionType": 1, "arrayItems": UID(12)},
    cls("StoreItem"), "Stickers", {"$class": UID(2), "NS.objects": [UID(13)]}, sticker]))
put("cached_record", "pack-list", archive([
    {"$class": UID(2), "NS.objects": [UID(8), UID(8)]}, cls("NSArray"), cls("StickerClass"), "1", "hearts",
    "https://cdn.invalid/hearts.zip", {"$class": UID(9), "NS.time": 1.0}, sticker, cls("NSDate")]))
put("cached_record", "json-list", bplist([{"id": 1, "name": "party", "size": 2.5, "on": True,
                                           "components": [{"frame": "{{0, 0}, {1, 1}}"}], "none": []}]))

# ---- Font files: small freely licensed faces from the fonts the app
# depends on (scripts/deps/fonts.txt).
for name, path in [("serif-display.ttf", "/usr/share/matplotlib/mpl-data/fonts/ttf/DejaVuSerifDisplay.ttf"),
                   ("comic-neue.otf", "/usr/share/fonts/opentype/comic-neue/ComicNeue-LightItalic.otf")]:
    with open(path, "rb") as f:
        put("font_file", name, f.read())

# ---- The container's Settings.json.
with open(os.path.join(HERE, "..", "..", "resources", "Settings.json"), "rb") as f:
    put("settings_file", "bundle", f.read())
put("settings_file", "loopback", json.dumps({"backEnd": "http://127.0.0.1:8080/",
                                             "freePhotoServiceURL": "http://[::1]:9"}))
put("settings_file", "plain-http", json.dumps({"backEnd": "HTTP://velta.invalid", "freePhotoServiceURL": "ftp://x",
                                               "appUpdateLookupURL": None}))
put("settings_file", "not-an-object", "[1, 2]")

# ---- Song answers: the catalogue ("getVideoMusicList") and the top-songs
# feed, in the shapes the test back end serves (devtools/backend).
songs_base = "http://127.0.0.1:8080/velta/content/songs/"
put("song_answer", "catalogue", json.dumps({"Url": songs_base, "Category": [
    {"name": "Happy", "songs": [{"id": "1", "name": "Sunny Day", "fileName": "sunny-day.mp3"},
                                {"id": 2, "name": "Hop", "fileName": "hop.m4a"}]},
    {"name": "Calm", "songs": [{"id": "3", "name": "Away", "fileName": "../away.mp3"}, {"name": "no file"}, 7]},
    {"name": "Empty", "songs": []}, "x"]}))


def feed_entry(song_id, name, base="http://127.0.0.1:8080/velta/content/topsongs/"):
    return {"id": {"label": base + song_id, "attributes": {"im:id": song_id}},
            "im:name": {"label": name}, "im:artist": {"label": "Band"},
            "im:image": [{"label": base + song_id + ".png", "attributes": {"height": "55"}}],
            "link": [{"attributes": {"rel": "alternate", "type": "text/html",
                                     "href": "https://velta.invalid/song/" + song_id}},
                     {"attributes": {"rel": "enclosure", "type": "audio/x-m4a", "href": base + song_id + ".m4a"}}]}


put("song_answer", "top-songs", json.dumps({"feed": {"title": {"label": "Top Songs"}, "entry": [
    feed_entry("1440857781", "First"), feed_entry("12", "Second"), feed_entry("../3", "Bad id"),
    {"id": {"attributes": {}}}, []]}}))

# ---- The video editor's hand-over (share/export/VideoEditorHandoverJson.cpp):
# lookup.png and mark.png are written by the target into /tmp/velta-fuzz-handover.
put("handover_json", "every-key", json.dumps({
    "clips": [{"file": "clip-one.mp4", "start": 0.5, "end": 2, "cut": True, "speed": 1.5, "zoom": 1.2,
               "bounds": [0, 0, 320, 180], "center": [160, 90], "uprightSize": [1280, 720]},
              {"file": "clip-two.mov"}],
    "transitions": [3], "transitionDuration": 0.5,
    "music": {"file": "song.m4a", "offset": 1, "volume": 0.8}, "videoVolume": 0.4,
    "canvasColor": "#336699", "lookup": "/tmp/velta-fuzz-handover/lookup.png", "intensity": 0.7, "blurRadius": 12,
    "watermark": {"file": "/tmp/velta-fuzz-handover/mark.png", "frame": [250, 300, 60, 20]},
    "stickers": [{"color": "#FF0000", "frame": [10, 10, 40, 40]}, {"frame": [0, 0, 5, 5]}],
    "canvas": [320, 320], "render": [1080, 1080]}))
put("handover_json", "one-clip", json.dumps({"clips": [{"file": "clip.mp4", "start": 0, "end": 1}]}))
put("handover_json", "refused", json.dumps({"clips": [{"file": "a.mp4", "speed": 1e300}], "transitions": [-1]}))

# ---- Movies and sound files, made by ffmpeg: an H.264 movie with AAC sound
# (as a phone records it), a turned one with two sound tracks, a sound file.
put("movie_file", "h264-aac.mp4", ffmpeg([
    "-f", "lavfi", "-i", "testsrc=s=32x24:r=10", "-f", "lavfi", "-i", "sine=f=440:r=8000",
    "-t", "0.4", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "3",
    "-c:a", "aac", "-b:a", "16k", "-ac", "1", "-shortest"], ".mp4"))
def turned(movie):
    """The movie with a quarter turn in its display matrix (set when copying)."""
    with tempfile.TemporaryDirectory() as d:
        source = os.path.join(d, "in.mov")
        with open(source, "wb") as f:
            f.write(movie)
        return ffmpeg(["-i", source, "-map", "0", "-c", "copy", "-metadata:s:v:0", "rotate=90"], ".mov")


put("movie_file", "turned-two-sounds.mov", turned(ffmpeg([
    "-f", "lavfi", "-i", "testsrc=s=24x16:r=5", "-f", "lavfi", "-i", "sine=f=300:r=8000",
    "-f", "lavfi", "-i", "sine=f=600:r=11025", "-map", "0", "-map", "1", "-map", "2", "-t", "0.4",
    "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
    "-c:a", "aac", "-b:a", "16k", "-ac", "1", "-metadata", "title=Turned", "-shortest"], ".mov")))
put("movie_file", "sound.m4a", ffmpeg([
    "-f", "lavfi", "-i", "sine=f=500:r=8000", "-t", "0.3", "-c:a", "aac", "-b:a", "16k", "-ac", "2"], ".m4a"))
put("movie_file", "sound.wav", ffmpeg(["-f", "lavfi", "-i", "sine=f=500:r=8000", "-t", "0.1", "-ac", "1"], ".wav"))
