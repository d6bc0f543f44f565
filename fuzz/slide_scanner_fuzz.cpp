// The one-pass reading of slide XML against the walk of its parsed tree: any
// bytes as a slide part. Wherever the pass reads a slide it must give the
// tree's text and hidden flag; where it leaves the slide to the tree, what
// it was given to append to must be as it was. A slide the pass reads must
// be one the tree reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "error.h"
#include "extract/ooxml_reader.h"
#include "extract/slide_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const std::u16string before = u"text of the slides before\r\n";
    std::u16string scanned = before;
    bool scannedHidden = false;
    if (!tallyquill::ScanSlideText(xml, u"7", scanned, scannedHidden)) {
        if (scanned != before) std::abort();
        return 0;
    }
    bool treeHidden = false;
    std::u16string tree;
    try {
        tree = tallyquill::SlideTextFromTree(xml, u"7", treeHidden);
    } catch (const tallyquill::Error&) {
        std::abort();
    }
    if (scanned != before + tree || scannedHidden != treeHidden) std::abort();
    return 0;
}
