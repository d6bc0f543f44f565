// Writes the hostile inputs of tests/support/hostile_inputs.h into a folder,
// at the full size at which they once cost gigabytes or minutes, or (with
// --small) at the size of the saved fuzzing regressions. bench/hostile_inputs.sh
// times tallyquill-count over them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/hostile_inputs.h"

namespace {

using namespace tallyquill::test_support;

struct Input {
    const char* name;
    std::function<std::string()> full;
    std::function<std::string()> small;
};

const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = {
        {"ppt-table-sharing-outline-text.ppt", [] { return PptTableSharingOneOutlineText(2000, 1 << 20); },
         [] { return PptTableSharingOneOutlineText(40, 500); }},
        {"pptx-table-large-grid.pptx", [] { return PptxTableWithLargeGrid(1000000, 1000000); },
         [] { return PptxTableWithLargeGrid(20000, 20000); }},
        {"pptx-many-slide-relationships.pptx", [] { return PptxWithManySlideRelationships(100000, 1000000); },
         [] { return PptxWithManySlideRelationships(200, 2000); }},
        // The two above at the largest size whose markup is still parsed.
        {"pptx-table-large-grid-parsed.pptx", [] { return PptxTableWithLargeGrid(400000, 300000); }, nullptr},
        {"pptx-many-slide-relationships-parsed.pptx",
         [] { return PptxWithManySlideRelationships(100000, 400000); }, nullptr},
        {"pptx-slide-of-empty-elements.pptx", [] { return PptxSlideOfEmptyElements(15u << 20); },
         [] { return PptxSlideOfEmptyElements(1100000); }},
        {"pptx-shape-of-many-namespaces.pptx", [] { return PptxShapeOfManyNamespaces(20000, 1000000); },
         nullptr},
        // As many namespaces in scope as are read, over as many elements as
        // are parsed.
        {"pptx-shape-of-many-namespaces-read.pptx", [] { return PptxShapeOfManyNamespaces(125, 1000000); },
         nullptr},
        {"pptx-slide-of-long-text.pptx", [] { return PptxSlideOfLongText(60u << 20); },
         [] { return PptxSlideOfLongText(1u << 20); }},
        {"pptx-slide-of-distinct-words.pptx", [] { return PptxSlideOfDistinctWords(60u << 20); }, nullptr},
        // Not hostile, only large: a very long deck, and a .ppt whose size
        // is pictures.
        {"pptx-90000-slides.pptx", [] { return PptxOfManySlides(90000); }, nullptr},
        {"ppt-600-mib-of-pictures.ppt", [] { return PptWithLargePictures(600u << 20); }, nullptr},
        {"ppt-600-mib-of-embedded-objects.ppt", [] { return PptWithLargeEmbeddedObjects(600u << 20); },
         nullptr},
        // The largest slide read, made of records without a body.
        {"ppt-slide-of-empty-records.ppt", [] { return PptSlideOfEmptyRecords((64u << 20) / 8 - 100); },
         nullptr},
        // Slides of 60 MiB nested in one another in a stream of 900 MiB: the
        // most that may be read of the stream before it counts as damaged.
        {"ppt-nested-slides.ppt", [] { return PptOfNestedSlides(1000, 60u << 20, 840u << 20); },
         [] { return PptOfNestedSlides(300, 1 << 20, 0); }},
        {"zip-declaring-many-entries.pptx", [] { return ZipDeclaringEntries(1000000, 1000000); },
         [] { return ZipDeclaringEntries(2, 1000000); }},
    };
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: hostile_inputs FOLDER [--small]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const bool small = argc > 2 && std::string_view(argv[2]) == "--small";
    std::filesystem::create_directories(folder);
    for (const Input& input : Inputs()) {
        if (small && !input.small) continue;
        const std::string bytes = small ? input.small() : input.full();
        std::ofstream(folder / input.name, std::ios::binary) << bytes;
        std::cout << input.name << ": " << bytes.size() << " bytes\n";
    }
    return 0;
}
