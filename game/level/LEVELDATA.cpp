#include "game/level/LEVELDATA.h"

#include "game/level/LevelTexts.h"
#include "runtime/core/Errors.h"

rt::XML LEVELDATA::parse(int level, std::string_view text) {
    try {
        return rt::XML::parse(text);
    } catch (const rt::Error& e) {
        throw rt::TypeError(
            std::string("level ").append(std::to_string(level)).append(": ").append(e.message()),
            e.errorID());
    }
}

const std::vector<rt::XML>& LEVELDATA::DATA() {
    static const std::vector<rt::XML> data = [] {
        std::vector<rt::XML> documents;
        const auto& texts = levelTexts();
        for (int i = 0; i < COUNT; ++i)
            documents.push_back(parse(i + 1, texts[i]));
        return documents;
    }();
    return data;
}
