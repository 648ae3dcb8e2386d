#include "devtools/backend/EndpointTable.h"

namespace backend {

ApiAnswer ApiAnswer::error(int status, const std::string& message) {
    return {status, {{"Status", "0"}, {"message", message}}};
}

EndpointTable EndpointTable::standard(const TemplateServing& templates) {
    EndpointTable table;
    addPackListEndpoints(table);
    addStoreEndpoints(table);
    addTemplateEndpoints(table, templates);
    addSelfieStickerEndpoints(table);
    addTrendingEndpoints(table, templates);
    return table;
}

void EndpointTable::add(std::string name, EndpointHandler handler) { handlers_[std::move(name)] = std::move(handler); }

const EndpointHandler* EndpointTable::find(std::string_view name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

}  // namespace backend
