#include "game/level/LEVELDATA.h"

#include "game/level/LevelTexts.h"

const std::vector<LevelDocument>& LEVELDATA::DATA() {
    static const std::vector<LevelDocument> data = [] {
        std::vector<LevelDocument> documents;
        const auto& texts = levelTexts();
        for (int i = 0; i < COUNT; ++i)
            documents.push_back(LevelDocument::parse(i + 1, texts[i]));
        return documents;
    }();
    return data;
}
