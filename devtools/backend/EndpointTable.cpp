/*
 * Maps endpoint names to handlers, filled by one add function per feature, and supplies the
 * request and answer helpers those handlers share.
 */
#include "devtools/backend/EndpointTable.h"

namespace backend {

ApiAnswer ApiAnswer::error(int status, const std::string& message) {
    return {status, {{"Status", "0"}, {"message", message}}};
}

// The first file part of that name; text parts are skipped. The pointer refers into this request's
// parts and must not outlive them.
const FormPart* ApiRequest::filePart(std::string_view name) const {
    for (const auto& part : parts)
        if (part.name == name && !part.filename.empty()) return &part;
    return nullptr;
}

std::string ApiRequest::siblingBase(std::string_view folder) const {
    constexpr std::string_view kContent = "content/";
    std::string base = contentBase;
    if (base.size() >= kContent.size() && base.compare(base.size() - kContent.size(), kContent.size(), kContent) == 0)
        base.resize(base.size() - kContent.size());
    return base + std::string(folder) + "/";
}

EndpointTable EndpointTable::standard(const TemplateServing& templates) {
    EndpointTable table;
    addPackListEndpoints(table);
    addStoreEndpoints(table);
    addTemplateEndpoints(table, templates);
    addSelfieStickerEndpoints(table);
    addTrendingEndpoints(table, templates);
    addSongEndpoints(table);
    return table;
}

// Adding a name again replaces its earlier handler.
void EndpointTable::add(std::string name, EndpointHandler handler) { handlers_[std::move(name)] = std::move(handler); }

const EndpointHandler* EndpointTable::find(std::string_view name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

}  // namespace backend
