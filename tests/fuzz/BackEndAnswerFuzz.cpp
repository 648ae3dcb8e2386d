// Answers of the back end: any body decodes to an object or array or is
// refused; what decodes writes out as JSON that reads back the same, and
// the account fields are read from it without trouble.

#include "model/User.h"
#include "model/WebNetworking.h"
#include "tests/fuzz/FuzzSupport.h"

using velta::WebNetworking;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    const std::string body(fuzzsupport::text(data, size));
    (void)WebNetworking::getJsonObjectfromString(body);
    auto answer = WebNetworking::decodeAnswer(body);
    if (!answer) return 0;
    if (!answer->is_object() && !answer->is_array()) fuzzsupport::violated("an answer that is no object or array");
    auto back = WebNetworking::getJsonObjectfromString(WebNetworking::getJsonStringfromObject(*answer));
    if (!back || *back != *answer) fuzzsupport::violated("an answer does not survive being written out");
    (void)velta::User::fromAnswer(*answer);
    if (answer->is_object()) {
        if (auto result = answer->find("Result"); result != answer->end()) (void)velta::User::fromAnswer(*result);
    }
    return 0;
}
