#pragma once
// The music picker: a full-screen list of the songs of a music library
// (sys::MusicLibrary, the user's Music folder unless given), each row with
// the song's title and its length ("m:ss"), songs that are only in the
// cloud included (greyed). A tap on a row picks that one song and answers
// the delegate (held weakly) with it; "Cancel" answers the cancel. One
// answer per showing: taps after it are ignored until the picker appears
// again. The picker never dismisses itself.
//
// An empty library shows a notice saying so, with the folder the songs
// come from, instead of an empty list. The list is read again each time
// the picker appears.
//
// For scripts the picker is a file-picking screen: a song file is picked by
// tapping its row.

#include <memory>
#include <string>
#include <vector>

#include "platform/system/MusicLibrary.h"
#include "platform/ui/FilePickingScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/MediaPickerControllerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

class MediaPickerController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public FilePickingScreen {
public:
    // `library` must outlive the picker.
    explicit MediaPickerController(sys::MusicLibrary& library = sys::MusicLibrary::shared());
    const char* className() const override { return "MediaPickerController"; }

    std::weak_ptr<MediaPickerControllerDelegate> delegate;

    // The songs listed now, in row order.
    const std::vector<sys::MusicItem>& items() const { return items_; }
    // A length in seconds as the rows show it: minutes and seconds, rounded
    // to the nearest second ("0:07", "3:20", "72:05"); "0:00" for none.
    static std::string durationText(double seconds);

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView&, int section) override;
    std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath path) override;
    void didSelectRow(TableView&, IndexPath path) override;

    // FilePickingScreen
    ViewPtr viewForPickingFile(const std::filesystem::path& file) override;
    ViewPtr finishPickingButton() override { return nullptr; }
    bool isBusyPicking() const override { return false; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void reload();
    void cancelTapped();
    std::shared_ptr<MediaPickerControllerDelegate> answering();

    sys::MusicLibrary& library_;
    std::vector<sys::MusicItem> items_;
    std::shared_ptr<TableView> table_;
    std::shared_ptr<View> emptyNotice_;
    std::shared_ptr<Label> emptyText_;
    bool answered_ = false;
};

}  // namespace ui
