#include "extract/ooxml_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "extract/limits.h"
#include "extract/ooxml_markup.h"
#include "extract/ppt_slide_text.h"
#include "extract/presentation_reader.h"
#include "extract/reader_errors.h"
#include "extract/slide_scanner.h"
#include "extract/text_layout.h"
#include "extract/zip_archive.h"
#include "text/split.h"
#include "unicode.h"

namespace tallyquill {
namespace {

using namespace std::string_view_literals;

// A namespace declaration in scope, with its namespace classified once when
// the element that declares it is entered, not at every name compared.
struct Binding {
    std::string_view prefix;
    std::string_view uri;
    Ns ns;
};

// The in-scope namespace declarations while walking down one branch of a
// document. Declarations are pushed on entering an element and popped on
// leaving it (see ScopedElement).
class NamespaceScope {
public:
    std::size_t Enter(const pugi::xml_node& element) {
        const std::size_t mark = bindings_.size();
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            // Most attributes are passed on their first letter.
            if (attribute.name()[0] != 'x') continue;
            const std::string_view name = attribute.name();
            if (!name.starts_with("xmlns"sv)) continue;
            if (name.size() == 5) {
                Bind(""sv, attribute.value());
            } else if (name[5] == ':') {
                Bind(name.substr(6), attribute.value());
            }
        }
        return mark;
    }
    void Leave(std::size_t mark) { bindings_.resize(mark); }

    std::optional<std::string_view> Uri(std::string_view prefix) const {
        const Binding* binding = Find(prefix);
        if (binding == nullptr) return std::nullopt;
        return binding->uri;
    }

    // True when `element` is the element `local` of namespace `ns`.
    bool Is(const pugi::xml_node& element, Ns ns, std::string_view local) const {
        if (element.type() != pugi::node_element) return false;
        const std::string_view name = element.name();
        if (!name.ends_with(local)) return false;
        const std::size_t prefixLength = name.size() - local.size();
        if (prefixLength == 0) return InNamespace(""sv, ns);
        // The prefix is everything before the first colon.
        if (name.find(':') != prefixLength - 1) return false;
        return InNamespace(name.substr(0, prefixLength - 1), ns);
    }

    // The value of attribute `local` of namespace `ns` on `element`.
    std::string_view Attribute(const pugi::xml_node& element, Ns ns, std::string_view local) const {
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            const std::size_t colon = name.find(':');
            if (colon == std::string_view::npos || name.substr(colon + 1) != local) continue;
            if (InNamespace(name.substr(0, colon), ns)) return attribute.value();
        }
        return {};
    }

private:
    void Bind(std::string_view prefix, std::string_view uri) {
        if (bindings_.size() >= limits::kMaxNamespacesInScope) ThrowDamaged("too many namespaces are declared");
        bindings_.push_back({prefix, uri, Classify(uri)});
    }
    const Binding* Find(std::string_view prefix) const {
        for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
            if (it->prefix == prefix) return &*it;
        }
        return nullptr;
    }
    bool InNamespace(std::string_view prefix, Ns ns) const {
        const Binding* binding = Find(prefix);
        return binding != nullptr && binding->ns == ns;
    }

    std::vector<Binding> bindings_;
};

class ScopedElement {
public:
    ScopedElement(NamespaceScope& scope, const pugi::xml_node& element)
        : scope_(scope), mark_(scope.Enter(element)) {}
    ~ScopedElement() { scope_.Leave(mark_); }
    ScopedElement(const ScopedElement&) = delete;
    ScopedElement& operator=(const ScopedElement&) = delete;

private:
    NamespaceScope& scope_;
    std::size_t mark_;
};

// Returns the branch of an mc:AlternateContent that PowerPoint shows: the
// first choice whose required namespaces are all understood, else the
// fallback (an empty node when there is neither).
pugi::xml_node SelectAlternative(const pugi::xml_node& alternateContent, NamespaceScope& scope) {
    for (const pugi::xml_node& branch : alternateContent.children()) {
        ScopedElement branchScope(scope, branch);
        if (scope.Is(branch, Ns::MarkupCompatibility, "Choice"sv)) {
            const auto uriOf = [&](std::string_view prefix) { return scope.Uri(prefix); };
            if (AllUnderstood(branch.attribute("Requires").value(), uriOf)) return branch;
        } else if (scope.Is(branch, Ns::MarkupCompatibility, "Fallback"sv)) {
            return branch;
        }
    }
    return {};
}

// Calls visit(child) for each element child of `parent`, in document order,
// with every mc:AlternateContent replaced by the children of its selected
// branch. The scope inside visit() is that of the child.
template <typename Visit>
void ForEachChild(const pugi::xml_node& parent, NamespaceScope& scope, Visit&& visit, int depth = 0) {
    for (const pugi::xml_node& child : parent.children()) {
        if (child.type() != pugi::node_element) continue;
        ScopedElement childScope(scope, child);
        if (scope.Is(child, Ns::MarkupCompatibility, "AlternateContent"sv)) {
            if (depth >= limits::kMaxAlternateContentDepth) ThrowDamaged("markup is nested too deeply");
            const pugi::xml_node branch = SelectAlternative(child, scope);
            if (!branch) continue;
            ScopedElement branchScope(scope, branch);
            ForEachChild(branch, scope, visit, depth + 1);
        } else {
            visit(child);
        }
    }
}

template <typename Visit>
void ForEachChildNamed(const pugi::xml_node& parent, NamespaceScope& scope, Ns ns, std::string_view local,
                       Visit&& visit) {
    ForEachChild(parent, scope, [&](const pugi::xml_node& child) {
        if (scope.Is(child, ns, local)) visit(child);
    });
}

// ---------------------------------------------------------------------------
// Text frames and tables.

// The text of a:r and a:fld: their a:t child.
void AppendRunText(const pugi::xml_node& run, NamespaceScope& scope, std::u16string& out) {
    ForEachChildNamed(run, scope, Ns::Drawing, "t"sv, [&](const pugi::xml_node& t) {
        AppendUtf8AsUtf16(t.text().get(), out);
        text_layout::CheckTextSize(out);
    });
}

bool IsSlideNumberField(const pugi::xml_node& item, NamespaceScope& scope) {
    return scope.Is(item, Ns::Drawing, "fld"sv) &&
           std::string_view(item.attribute("type").value()) == kSlideNumberField;
}

// The text of a text body (p:txBody or a:txBody): its paragraphs joined by CR;
// slide-number fields show `slideNumber`.
void AppendTextBody(const pugi::xml_node& body, NamespaceScope& scope, std::u16string_view slideNumber,
                    std::u16string& out) {
    bool firstParagraph = true;
    ForEachChildNamed(body, scope, Ns::Drawing, "p"sv, [&](const pugi::xml_node& paragraph) {
        if (!firstParagraph) out.push_back(text_layout::kParagraphSeparator);
        firstParagraph = false;
        ForEachChild(paragraph, scope, [&](const pugi::xml_node& item) {
            if (IsSlideNumberField(item, scope)) {
                out.append(slideNumber);
            } else if (scope.Is(item, Ns::Drawing, "r"sv) || scope.Is(item, Ns::Drawing, "fld"sv)) {
                AppendRunText(item, scope, out);
            } else if (scope.Is(item, Ns::Drawing, "br"sv)) {
                out.push_back(text_layout::kLineBreak);
            }
        });
    });
}

// Appends the text of the first text body (txBody of namespace `ns`) of
// `parent`; the schema allows one, a second is ignored.
void AppendFirstTextBody(const pugi::xml_node& parent, NamespaceScope& scope, Ns ns,
                         std::u16string_view slideNumber, std::u16string& out) {
    bool seenBody = false;
    ForEachChildNamed(parent, scope, ns, "txBody"sv, [&](const pugi::xml_node& body) {
        if (seenBody) return;
        seenBody = true;
        AppendTextBody(body, scope, slideNumber, out);
    });
}

// A shape drawn as a line has no text frame, whatever markup it carries: the
// line presets and the straight connector.
bool IsLine(const pugi::xml_node& shape, NamespaceScope& scope) {
    bool line = false;
    ForEachChildNamed(shape, scope, Ns::Presentation, "spPr"sv, [&](const pugi::xml_node& properties) {
        ForEachChildNamed(properties, scope, Ns::Drawing, "prstGeom"sv, [&](const pugi::xml_node& geometry) {
            const std::string_view preset = geometry.attribute("prst").value();
            line = line || IsLinePreset(preset);
        });
    });
    return line;
}

// The frame's text goes straight into `out`, so that a long text is not
// held twice.
void AppendShapeText(const pugi::xml_node& shape, NamespaceScope& scope, std::u16string_view slideNumber,
                     std::u16string& out) {
    if (IsLine(shape, scope)) return;
    AppendFirstTextBody(shape, scope, Ns::Presentation, slideNumber, out);
    text_layout::AppendTextFrame(out, {});
}

// Cells column by column: every row's cell of column 1, then of column 2 ...
// Only the cells that exist are visited, so a grid of a million columns over
// a few cells costs nothing.
void AppendTableText(const pugi::xml_node& table, NamespaceScope& scope, std::u16string_view slideNumber,
                     std::u16string& out) {
    std::size_t gridColumns = 0;
    ForEachChildNamed(table, scope, Ns::Drawing, "tblGrid"sv, [&](const pugi::xml_node& grid) {
        ForEachChildNamed(grid, scope, Ns::Drawing, "gridCol"sv,
                          [&](const pugi::xml_node&) { ++gridColumns; });
    });

    // Row by row; empty cells give nothing and are not kept.
    std::vector<text_layout::TableCell> cells;
    std::size_t widestRow = 0;
    ForEachChildNamed(table, scope, Ns::Drawing, "tr"sv, [&](const pugi::xml_node& row) {
        std::size_t column = 0;
        ForEachChildNamed(row, scope, Ns::Drawing, "tc"sv, [&](const pugi::xml_node& cell) {
            std::u16string text;
            AppendFirstTextBody(cell, scope, Ns::Drawing, slideNumber, text);
            if (!text.empty()) cells.push_back({column, std::move(text)});
            ++column;
        });
        widestRow = std::max(widestRow, column);
    });
    text_layout::AppendTableByColumn(cells, gridColumns, widestRow, out);
}

// The table of a p:graphicFrame (a:graphic/a:graphicData/a:tbl), if any.
void AppendGraphicFrameText(const pugi::xml_node& frame, NamespaceScope& scope,
                            std::u16string_view slideNumber, std::u16string& out) {
    ForEachChildNamed(frame, scope, Ns::Drawing, "graphic"sv, [&](const pugi::xml_node& graphic) {
        ForEachChildNamed(graphic, scope, Ns::Drawing, "graphicData"sv, [&](const pugi::xml_node& data) {
            ForEachChildNamed(data, scope, Ns::Drawing, "tbl"sv, [&](const pugi::xml_node& table) {
                AppendTableText(table, scope, slideNumber, out);
            });
        });
    });
}

// ---------------------------------------------------------------------------
// Package structure: relationships, content types, slide order.

// An upper bound of the memory that pugixml's tree of `xml` takes, found
// before parsing it: each '<' opens at most one element and ends at most one
// run of text before it, and each attribute needs a '='.
// Every part is scanned once more for this, so sixteen bytes are looked at a
// time where the processor allows.
// The sizes of pugixml's node and attribute records on a 64-bit system.
constexpr std::uint64_t kNodeSize = 64;
constexpr std::uint64_t kAttributeSize = 40;

std::uint64_t ParsedTreeSizeBound(std::string_view xml) {
    std::uint64_t tags = 0;
    std::uint64_t attributes = 0;
    std::size_t at = 0;
#if defined(__SSE2__)
    constexpr std::size_t kBlock = 16;
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i zero = _mm_setzero_si128();
    // The sum of the sixteen byte counters of `lanes`.
    const auto sum = [&](__m128i lanes) {
        const __m128i halves = _mm_sad_epu8(lanes, zero);
        return static_cast<std::uint64_t>(_mm_cvtsi128_si32(halves) + _mm_extract_epi16(halves, 4));
    };
    while (xml.size() - at >= kBlock) {
        // At most 255 blocks, so that no byte counter overflows; a match is
        // -1, taken away from its counter.
        __m128i tagLanes = zero;
        __m128i attributeLanes = zero;
        for (int block = 0; block < 255 && xml.size() - at >= kBlock; ++block, at += kBlock) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(xml.data() + at));
            tagLanes = _mm_sub_epi8(tagLanes, _mm_cmpeq_epi8(bytes, lessThan));
            attributeLanes = _mm_sub_epi8(attributeLanes, _mm_cmpeq_epi8(bytes, equals));
        }
        tags += sum(tagLanes);
        attributes += sum(attributeLanes);
    }
#endif
    for (const char c : xml.substr(at)) {
        tags += c == '<';
        attributes += c == '=';
    }
    return (2 * tags + 1) * kNodeSize + attributes * kAttributeSize;
}

// True when the tree of `xml` stays within the limit. No byte adds more to
// the bound than a '<' does, so a part small enough needs no counting.
bool TreeWithinLimit(std::string_view xml) {
    constexpr std::uint64_t kSurelyWithin = (limits::kMaxPartTreeSize - kNodeSize) / (2 * kNodeSize);
    static_assert(kAttributeSize <= 2 * kNodeSize);
    return xml.size() <= kSurelyWithin || ParsedTreeSizeBound(xml) <= limits::kMaxPartTreeSize;
}

pugi::xml_document ParseXml(std::string& data, const std::string& what) {
    // The tree may take many times the memory of its text: refuse before.
    if (!TreeWithinLimit(data)) {
        ThrowTooLarge(TooLarge::XmlElements, what);
    }
    pugi::xml_document document;
    // No DTD is processed and no entity but the five predefined ones is known
    // to pugixml, so there is no entity expansion to guard against.
    // White space in attribute values is left as written, not turned into
    // spaces: the values read are names, numbers and lists of prefixes
    // (split at any white space), and skipping the step saves time.
    const unsigned options =
        (pugi::parse_default & ~pugi::parse_wconv_attribute) | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(data.data(), data.size(), options, pugi::encoding_auto);
    if (!result) ThrowDamaged("the XML of " + what + " is malformed");
    return document;
}

std::string_view LocalName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

struct Relationship {
    std::string id;
    std::string type;
    std::string target;  // resolved part name
};

// The part that relationship `id` of `relationships` leads to.
std::optional<std::string> TargetOf(const std::vector<Relationship>& relationships, std::string_view id) {
    for (const Relationship& relationship : relationships) {
        if (relationship.id == id) return relationship.target;
    }
    return std::nullopt;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Resolves a relationship target against the folder of its source part, as
// a package-internal name. Names never leave the package: they are only keys
// into the zip directory.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
    const std::string decoded = PercentDecode(target);
    std::vector<std::string> segments;
    if (decoded.empty() || decoded.front() != '/') {
        std::string_view folder = sourcePart;
        const std::size_t slash = folder.rfind('/');
        folder = slash == std::string_view::npos ? ""sv : folder.substr(0, slash);
        for (const std::string_view segment : SplitAt(folder, '/')) {
            if (!segment.empty()) segments.emplace_back(segment);
        }
    }
    for (const std::string_view segment : SplitAt(decoded, '/')) {
        if (segment == ".."sv) {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != "."sv) {
            segments.emplace_back(segment);
        }
    }
    std::string name;
    for (const auto& segment : segments) {
        if (!name.empty()) name.push_back('/');
        name += segment;
    }
    return name;
}

std::string RelationshipsPartOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
    return std::string(part.substr(0, slash)) + "/_rels/" + std::string(part.substr(slash + 1)) + ".rels";
}

// The internal relationships of `part` (the package itself when empty).
std::vector<Relationship> ReadRelationships(ZipArchive& package, std::string_view part) {
    const std::string relsName = part.empty() ? "_rels/.rels" : RelationshipsPartOf(part);
    std::optional<std::string> data = package.Read(relsName);
    std::vector<Relationship> relationships;
    if (!data) return relationships;
    const pugi::xml_document document =
        ParseXml(*data, part.empty() ? std::string("the package's relationships")
                                     : "the relationships of " + std::string(part));
    for (const pugi::xml_node& node : document.document_element().children()) {
        if (LocalName(node.name()) != "Relationship"sv) continue;
        if (std::string_view(node.attribute("TargetMode").value()) == "External"sv) continue;
        relationships.push_back({node.attribute("Id").value(), node.attribute("Type").value(),
                                 ResolveTarget(part, node.attribute("Target").value())});
    }
    return relationships;
}

// The content type the package declares for `part`: an override for the
// part, else the default for its extension.
std::string ContentTypeOf(ZipArchive& package, std::string_view part) {
    std::optional<std::string> data = package.Read("[Content_Types].xml");
    if (!data) ThrowNotAPresentation(NotAPresentation::ZipWithoutOfficeDocument);
    const pugi::xml_document document = ParseXml(*data, "the content types");
    const std::string wanted = NormalisePartName(part);
    const std::size_t dot = wanted.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : wanted.substr(dot + 1);
    std::string byDefault;
    for (const pugi::xml_node& node : document.document_element().children()) {
        const std::string_view name = LocalName(node.name());
        if (name == "Override"sv && NormalisePartName(node.attribute("PartName").value()) == wanted) {
            return node.attribute("ContentType").value();
        }
        if (name == "Default"sv && NormalisePartName(node.attribute("Extension").value()) == extension) {
            byDefault = node.attribute("ContentType").value();
        }
    }
    return byDefault;
}

bool IsPresentationContentType(std::string_view type) {
    static constexpr std::string_view kTypes[] = {
        "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml",
        "application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml",
        "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml",
        "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml",
        "application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml",
        "application/vnd.ms-powerpoint.template.macroEnabled.main+xml",
    };
    for (std::string_view known : kTypes) {
        if (type == known) return true;
    }
    return false;
}

[[noreturn]] void ThrowNotAPresentation(std::string_view contentType) {
    if (contentType.find("wordprocessingml") != std::string_view::npos ||
        contentType.find("ms-word") != std::string_view::npos) {
        ThrowNotAPresentation(NotAPresentation::WordDocument);
    }
    if (contentType.find("spreadsheetml") != std::string_view::npos ||
        contentType.find("ms-excel") != std::string_view::npos) {
        ThrowNotAPresentation(NotAPresentation::ExcelWorkbook);
    }
    ThrowNotAPresentation(NotAPresentation::ZipWithoutPresentation);
}

std::string FindPresentationPart(ZipArchive& package) {
    for (const Relationship& relationship : ReadRelationships(package, "")) {
        if (relationship.type.ends_with("/officeDocument"sv)) {
            const std::string contentType = ContentTypeOf(package, relationship.target);
            if (!IsPresentationContentType(contentType)) ThrowNotAPresentation(contentType);
            return relationship.target;
        }
    }
    if (!package.Contains("[Content_Types].xml")) {
        ThrowNotAPresentation(NotAPresentation::ZipWithoutOfficeDocument);
    }
    ThrowNotAPresentation("");
}

struct SlideList {
    std::vector<std::string> parts;  // in the order of p:sldIdLst
    std::int64_t firstSlideNumber = 1;
};

// The number of the first slide, 1 unless the presentation says otherwise.
std::int64_t FirstSlideNumber(std::string_view attribute) {
    if (attribute.empty() || attribute.size() > 6 ||
        attribute.find_first_not_of("0123456789") != std::string_view::npos)
        return 1;
    std::int64_t number = 0;
    for (const char digit : attribute) number = number * 10 + (digit - '0');
    return number;
}

SlideList ReadSlideList(ZipArchive& package, const std::string& presentationPart) {
    std::optional<std::string> data = package.Read(presentationPart);
    if (!data) ThrowDamaged("the presentation part is missing");
    const pugi::xml_document document = ParseXml(*data, "the presentation part");

    std::vector<std::string> relationshipIds;
    NamespaceScope scope;
    const pugi::xml_node root = document.document_element();
    ScopedElement rootScope(scope, root);
    if (!scope.Is(root, Ns::Presentation, "presentation"sv))
        ThrowDamaged("the presentation part is not valid");
    SlideList slides;
    slides.firstSlideNumber = FirstSlideNumber(root.attribute("firstSlideNum").value());
    ForEachChildNamed(root, scope, Ns::Presentation, "sldIdLst"sv, [&](const pugi::xml_node& list) {
        ForEachChildNamed(list, scope, Ns::Presentation, "sldId"sv, [&](const pugi::xml_node& slideId) {
            if (relationshipIds.size() >= limits::kMaxSlides)
                ThrowDamaged("the presentation lists too many slides");
            relationshipIds.emplace_back(scope.Attribute(slideId, Ns::Relationships, "id"sv));
        });
    });

    // Indexed once, so that a long slide list costs no more than a short one
    // per slide.
    std::unordered_map<std::string_view, const Relationship*> relationshipById;
    const std::vector<Relationship> relationships = ReadRelationships(package, presentationPart);
    relationshipById.reserve(relationships.size());
    for (const Relationship& relationship : relationships) {
        relationshipById.try_emplace(relationship.id, &relationship);  // the first of an id wins
    }
    std::vector<std::string>& parts = slides.parts;
    parts.reserve(relationshipIds.size());
    for (const std::string& id : relationshipIds) {
        const auto found = relationshipById.find(id);
        if (found == relationshipById.end()) ThrowDamaged("a slide of the slide list has no part");
        parts.push_back(found->second->target);
    }
    return slides;
}

// ---------------------------------------------------------------------------
// One slide and the parts around it.

// Everything the walk over one slide needs beyond the markup in hand. A
// slide read alone, without its package, has no related parts to read.
class SlideReading {
public:
    SlideReading(ZipArchive* package, std::string part, std::u16string slideNumber, const ReadScopes& scopes,
                 SlideContent& slide)
        : package_(package),
          part_(std::move(part)),
          slideNumber_(std::move(slideNumber)),
          scopes_(scopes),
          slide_(slide) {}

    ZipArchive& Package() {
        if (package_ == nullptr) throw std::logic_error("a slide read alone has no related parts");
        return *package_;
    }
    std::u16string_view SlideNumber() const { return slideNumber_; }
    const ReadScopes& Scopes() const { return scopes_; }
    std::u16string& Part(TextPart part) { return slide_.Part(part); }
    void SetHidden(bool hidden) { slide_.hidden = hidden; }

    // The part the slide's relationship `id` leads to; relationships are read
    // only when a scope asks for a related part.
    std::optional<std::string> RelatedPart(std::string_view id) { return TargetOf(Relationships(), id); }
    // The parts related to the slide by a relationship whose type ends with
    // `typeEnd`, in the order listed.
    std::vector<std::string> RelatedParts(std::string_view typeEnd) {
        std::vector<std::string> parts;
        for (const Relationship& relationship : Relationships()) {
            if (relationship.type.ends_with(typeEnd)) parts.push_back(relationship.target);
        }
        return parts;
    }

private:
    const std::vector<Relationship>& Relationships() {
        if (!relationships_) relationships_ = ReadRelationships(Package(), part_);
        return *relationships_;
    }

    ZipArchive* package_;
    std::string part_;
    std::u16string slideNumber_;
    const ReadScopes& scopes_;
    SlideContent& slide_;
    std::optional<std::vector<Relationship>> relationships_;
};

// A parsed part beside the slide, with the namespace scope of its root.
struct RelatedDocument {
    std::string data;  // parsed in place
    pugi::xml_document document;
    NamespaceScope scope;
    std::optional<ScopedElement> rootScope;

    pugi::xml_node Root() const { return document.document_element(); }
};

// Reads and parses `part`; nothing when the package lacks it.
std::unique_ptr<RelatedDocument> ReadRelatedDocument(ZipArchive& package, const std::string& part) {
    std::optional<std::string> data = package.Read(part);
    if (!data) return nullptr;
    auto related = std::make_unique<RelatedDocument>();
    related->data = std::move(*data);
    related->document = ParseXml(related->data, part);
    related->rootScope.emplace(related->scope, related->Root());
    return related;
}

// A text that stands as one piece: its text and CR LF, nothing when empty.
void AppendPiece(const pugi::xml_node& body, NamespaceScope& scope, std::u16string_view slideNumber,
                 std::u16string& out) {
    std::u16string text;
    AppendTextBody(body, scope, slideNumber, text);
    text_layout::AppendTableCell(out, text);
}

// The cached values (c:pt/c:v) under a chart element, each a piece.
void AppendChartValues(const pugi::xml_node& element, NamespaceScope& scope, std::u16string& out,
                       int depth = 0) {
    if (depth > limits::kMaxShapeNesting) ThrowDamaged("a chart is nested too deeply");
    ForEachChild(element, scope, [&](const pugi::xml_node& child) {
        if (scope.Is(child, Ns::Chart, "v"sv)) {
            std::u16string value;
            AppendUtf8AsUtf16(child.text().get(), value);
            text_layout::AppendTableCell(out, value);
        } else if (!scope.Is(child, Ns::Chart, "f"sv)) {
            AppendChartValues(child, scope, out, depth + 1);
        }
    });
}

// A chart title's text: rich text, or the cached text of a cell reference.
void AppendChartTitle(const pugi::xml_node& title, NamespaceScope& scope, std::u16string& out) {
    ForEachChildNamed(title, scope, Ns::Chart, "tx"sv, [&](const pugi::xml_node& text) {
        ForEachChild(text, scope, [&](const pugi::xml_node& source) {
            if (scope.Is(source, Ns::Chart, "rich"sv)) {
                AppendPiece(source, scope, {}, out);
            } else {
                AppendChartValues(source, scope, out);
            }
        });
    });
}

// The words of a chart: its titles (chart and axes), series names and
// category labels, in document order; the values are no text.
void AppendChartText(const pugi::xml_node& element, NamespaceScope& scope, std::u16string& out,
                     int depth = 0) {
    if (depth > limits::kMaxShapeNesting) ThrowDamaged("a chart is nested too deeply");
    ForEachChild(element, scope, [&](const pugi::xml_node& child) {
        if (scope.Is(child, Ns::Chart, "title"sv)) {
            AppendChartTitle(child, scope, out);
        } else if (scope.Is(child, Ns::Chart, "ser"sv)) {
            ForEachChild(child, scope, [&](const pugi::xml_node& item) {
                if (scope.Is(item, Ns::Chart, "tx"sv) || scope.Is(item, Ns::Chart, "cat"sv))
                    AppendChartValues(item, scope, out);
            });
        } else if (scope.Is(child, Ns::Chart, "txPr"sv) || scope.Is(child, Ns::Chart, "extLst"sv)) {
            // text formatting and extensions hold no words
        } else {
            AppendChartText(child, scope, out, depth + 1);
        }
    });
}

// A chart as PowerPoint counts it: the titles it shows. A chart title
// without text of its own shows the name of the chart's one series, or
// "Chart Title" over several, unless the title was deleted.
void AppendChartTitles(const pugi::xml_node& chartSpace, NamespaceScope& scope, std::u16string& out) {
    ForEachChildNamed(chartSpace, scope, Ns::Chart, "chart"sv, [&](const pugi::xml_node& chart) {
        bool titleDeleted = false;
        ForEachChildNamed(chart, scope, Ns::Chart, "autoTitleDeleted"sv, [&](const pugi::xml_node& deleted) {
            const std::string_view value = deleted.attribute("val").value();
            titleDeleted = value.empty() || value == "1"sv || value == "true"sv;
        });
        std::size_t seriesCount = 0;
        pugi::xml_node firstSeries;
        std::vector<pugi::xml_node> axes;
        ForEachChildNamed(chart, scope, Ns::Chart, "plotArea"sv, [&](const pugi::xml_node& plotArea) {
            ForEachChild(plotArea, scope, [&](const pugi::xml_node& item) {
                if (scope.Is(item, Ns::Chart, "valAx"sv) || scope.Is(item, Ns::Chart, "catAx"sv) ||
                    scope.Is(item, Ns::Chart, "dateAx"sv) || scope.Is(item, Ns::Chart, "serAx"sv)) {
                    axes.push_back(item);
                    return;
                }
                ForEachChildNamed(item, scope, Ns::Chart, "ser"sv, [&](const pugi::xml_node& series) {
                    if (seriesCount++ == 0) firstSeries = series;
                });
            });
        });
        ForEachChildNamed(chart, scope, Ns::Chart, "title"sv, [&](const pugi::xml_node& title) {
            const std::size_t before = out.size();
            AppendChartTitle(title, scope, out);
            if (out.size() != before || titleDeleted) return;
            if (seriesCount == 1) {
                ForEachChildNamed(firstSeries, scope, Ns::Chart, "tx"sv,
                                  [&](const pugi::xml_node& name) { AppendChartValues(name, scope, out); });
            } else {
                text_layout::AppendTableCell(out, u"Chart Title");
            }
        });
        for (const pugi::xml_node& axis : axes) {
            ForEachChildNamed(axis, scope, Ns::Chart, "title"sv,
                              [&](const pugi::xml_node& title) { AppendChartTitle(title, scope, out); });
        }
    });
}

void AppendChartPart(const pugi::xml_node& chart, NamespaceScope& scope, SlideReading& reading) {
    const auto part = reading.RelatedPart(scope.Attribute(chart, Ns::Relationships, "id"sv));
    if (!part) return;
    const auto related = ReadRelatedDocument(reading.Package(), *part);
    if (!related) return;
    if (reading.Scopes().chartTitles) {
        AppendChartTitles(related->Root(), related->scope, reading.Part(TextPart::Nested));
    } else {
        AppendChartText(related->Root(), related->scope, reading.Part(TextPart::Nested));
    }
}

// The shapes of a diagram's drawing, groups descended into.
void AppendDiagramShapes(const pugi::xml_node& tree, NamespaceScope& scope, std::u16string& out,
                         int depth = 0) {
    if (depth > limits::kMaxShapeNesting) ThrowDamaged("a diagram is nested too deeply");
    ForEachChild(tree, scope, [&](const pugi::xml_node& shape) {
        if (scope.Is(shape, Ns::DiagramDrawing, "sp"sv)) {
            ForEachChildNamed(shape, scope, Ns::DiagramDrawing, "txBody"sv,
                              [&](const pugi::xml_node& body) { AppendPiece(body, scope, {}, out); });
        } else if (scope.Is(shape, Ns::DiagramDrawing, "grpSp"sv)) {
            AppendDiagramShapes(shape, scope, out, depth + 1);
        }
    });
}

// The relationship id of the drawing Office saved for a diagram, if any
// (dgm:extLst/a:ext/dsp:dataModelExt@relId).
std::string DiagramDrawingId(const pugi::xml_node& dataModel, NamespaceScope& scope) {
    std::string id;
    ForEachChildNamed(dataModel, scope, Ns::Diagram, "extLst"sv, [&](const pugi::xml_node& extensions) {
        ForEachChildNamed(extensions, scope, Ns::Drawing, "ext"sv, [&](const pugi::xml_node& extension) {
            ForEachChildNamed(extension, scope, Ns::DiagramDrawing, "dataModelExt"sv,
                              [&](const pugi::xml_node& model) { id = model.attribute("relId").value(); });
        });
    });
    return id;
}

// A diagram (SmartArt): the text of its drawing as Office laid it out, in
// drawing order; without a drawing, the text of the data model's points.
void AppendDiagramPart(const pugi::xml_node& relationshipIds, NamespaceScope& scope, SlideReading& reading) {
    const auto dataPart = reading.RelatedPart(scope.Attribute(relationshipIds, Ns::Relationships, "dm"sv));
    if (!dataPart) return;
    const auto data = ReadRelatedDocument(reading.Package(), *dataPart);
    if (!data || !data->scope.Is(data->Root(), Ns::Diagram, "dataModel"sv)) return;
    std::u16string& out = reading.Part(TextPart::Nested);

    if (const auto drawingPart = reading.RelatedPart(DiagramDrawingId(data->Root(), data->scope))) {
        if (const auto drawing = ReadRelatedDocument(reading.Package(), *drawingPart)) {
            ForEachChildNamed(
                drawing->Root(), drawing->scope, Ns::DiagramDrawing, "spTree"sv,
                [&](const pugi::xml_node& tree) { AppendDiagramShapes(tree, drawing->scope, out); });
            return;
        }
    }
    NamespaceScope& dataScope = data->scope;
    ForEachChildNamed(data->Root(), dataScope, Ns::Diagram, "ptLst"sv, [&](const pugi::xml_node& points) {
        ForEachChildNamed(points, dataScope, Ns::Diagram, "pt"sv, [&](const pugi::xml_node& point) {
            const std::string_view type = point.attribute("type").value();
            if (!type.empty() && type != "node"sv) return;  // connections and layout points
            ForEachChildNamed(point, dataScope, Ns::Diagram, "t"sv,
                              [&](const pugi::xml_node& body) { AppendPiece(body, dataScope, {}, out); });
        });
    });
}

// The relationship ids of the legacy diagram text parts under a VML shape
// (p:textdata@id), in document order.
void CollectVmlTextData(const pugi::xml_node& shape, NamespaceScope& scope, std::vector<std::string>& ids,
                        int depth = 0) {
    if (depth > limits::kMaxShapeNesting) ThrowDamaged("a VML drawing is nested too deeply");
    ForEachChild(shape, scope, [&](const pugi::xml_node& child) {
        if (scope.Is(child, Ns::VmlPowerPoint, "textdata"sv)) {
            ids.emplace_back(child.attribute("id").value());
        } else {
            CollectVmlTextData(child, scope, ids, depth + 1);
        }
    });
}

// Finds the element of a VML drawing whose shape id is `id` (its own id, or
// the o:spid that Office gives the shapes inside a group), depth first, and
// collects its text data ids into `ids`; false when there is none.
bool CollectVmlShapeTextData(const pugi::xml_node& parent, NamespaceScope& scope, std::string_view id,
                             std::vector<std::string>& ids, int depth = 0) {
    if (depth > limits::kMaxShapeNesting) ThrowDamaged("a VML drawing is nested too deeply");
    bool found = false;
    ForEachChild(parent, scope, [&](const pugi::xml_node& child) {
        if (found) return;
        if (child.attribute("id").value() == id || scope.Attribute(child, Ns::VmlOffice, "spid"sv) == id) {
            found = true;
            CollectVmlTextData(child, scope, ids);
        } else {
            found = CollectVmlShapeTextData(child, scope, id, ids, depth + 1);
        }
    });
    return found;
}

// A diagram that PowerPoint 2003 drew, kept as the VML shape `shapeId` of the
// slide's VML drawing: the text of each of its shapes, from the legacy
// diagram text parts of the drawing, each a piece.
void AppendLegacyDiagram(std::string_view shapeId, SlideReading& reading) {
    if (shapeId.empty()) return;
    for (const std::string& vmlPart : reading.RelatedParts("/vmlDrawing"sv)) {
        const auto drawing = ReadRelatedDocument(reading.Package(), vmlPart);
        if (!drawing) continue;
        std::vector<std::string> ids;
        if (!CollectVmlShapeTextData(drawing->Root(), drawing->scope, shapeId, ids)) continue;
        const std::vector<Relationship> relationships = ReadRelationships(reading.Package(), vmlPart);
        for (const std::string& id : ids) {
            const std::optional<std::string> part = TargetOf(relationships, id);
            if (!part) continue;
            if (const std::optional<std::string> records = reading.Package().Read(*part)) {
                text_layout::AppendTableCell(reading.Part(TextPart::Nested),
                                             ppt::ClientTextboxText(*records));
            }
        }
        return;
    }
}

// A graphic frame: a table gives its cells to `tableOut`; with nested text
// read, a chart or a diagram gives its text as nested text.
void AppendFrame(const pugi::xml_node& frame, NamespaceScope& scope, SlideReading& reading,
                 std::u16string& tableOut) {
    AppendGraphicFrameText(frame, scope, reading.SlideNumber(), tableOut);
    if (!reading.Scopes().nested) return;
    ForEachChildNamed(frame, scope, Ns::Drawing, "graphic"sv, [&](const pugi::xml_node& graphic) {
        ForEachChildNamed(graphic, scope, Ns::Drawing, "graphicData"sv, [&](const pugi::xml_node& data) {
            ForEachChild(data, scope, [&](const pugi::xml_node& content) {
                if (scope.Is(content, Ns::Chart, "chart"sv)) AppendChartPart(content, scope, reading);
                if (scope.Is(content, Ns::Diagram, "relIds"sv)) AppendDiagramPart(content, scope, reading);
                if (scope.Is(content, Ns::Compatibility, "legacyDrawing"sv) &&
                    reading.Scopes().legacyDiagrams)
                    AppendLegacyDiagram(content.attribute("spid").value(), reading);
            });
        });
    });
}

// The members of a group, in order; groups inside it descended into.
void AppendGroupText(const pugi::xml_node& group, NamespaceScope& scope, SlideReading& reading, int depth) {
    if (depth > limits::kMaxShapeNesting) ThrowDamaged("groups are nested too deeply");
    std::u16string& out = reading.Part(TextPart::Nested);
    ForEachChild(group, scope, [&](const pugi::xml_node& shape) {
        if (scope.Is(shape, Ns::Presentation, "sp"sv)) {
            AppendShapeText(shape, scope, reading.SlideNumber(), out);
        } else if (scope.Is(shape, Ns::Presentation, "graphicFrame"sv)) {
            AppendFrame(shape, scope, reading, out);
        } else if (scope.Is(shape, Ns::Presentation, "grpSp"sv)) {
            AppendGroupText(shape, scope, reading, depth + 1);
        }
    });
}

bool IsHidden(const pugi::xml_node& slide) {
    const std::string_view show = slide.attribute("show").value();
    return show == "0"sv || show == "false"sv;
}

void ReadSlideTree(std::string& slideXml, std::size_t position, SlideReading& reading) {
    const pugi::xml_document document = ParseXml(slideXml, "slide " + std::to_string(position));
    NamespaceScope scope;
    const pugi::xml_node root = document.document_element();
    ScopedElement rootScope(scope, root);
    if (!scope.Is(root, Ns::Presentation, "sld"sv)) {
        ThrowDamaged("slide " + std::to_string(position) + " is not a slide");
    }
    reading.SetHidden(IsHidden(root));
    std::u16string& out = reading.Part(TextPart::Slide);
    ForEachChildNamed(root, scope, Ns::Presentation, "cSld"sv, [&](const pugi::xml_node& commonData) {
        ForEachChildNamed(commonData, scope, Ns::Presentation, "spTree"sv, [&](const pugi::xml_node& tree) {
            ForEachChild(tree, scope, [&](const pugi::xml_node& shape) {
                if (scope.Is(shape, Ns::Presentation, "sp"sv)) {
                    AppendShapeText(shape, scope, reading.SlideNumber(), out);
                } else if (scope.Is(shape, Ns::Presentation, "graphicFrame"sv)) {
                    AppendFrame(shape, scope, reading, out);
                } else if (scope.Is(shape, Ns::Presentation, "grpSp"sv) && reading.Scopes().nested) {
                    AppendGroupText(shape, scope, reading, 0);
                }
                // Pictures, connectors, content parts and OLE frames have no
                // text frame.
            });
        });
    });
}

void ReadSlide(std::string& slideXml, std::size_t position, SlideReading& reading) {
    // Groups, charts and diagrams are read from the tree; without them, most
    // slides are read in one pass over their bytes.
    if (!reading.Scopes().nested && TreeWithinLimit(slideXml)) {
        bool hidden = false;
        if (ScanSlideText(slideXml, reading.SlideNumber(), reading.Part(TextPart::Slide), hidden)) {
            reading.SetHidden(hidden);
            return;
        }
    }
    ReadSlideTree(slideXml, position, reading);
}

bool IsBodyPlaceholder(const pugi::xml_node& shape, NamespaceScope& scope) {
    bool body = false;
    ForEachChildNamed(shape, scope, Ns::Presentation, "nvSpPr"sv, [&](const pugi::xml_node& properties) {
        ForEachChildNamed(properties, scope, Ns::Presentation, "nvPr"sv, [&](const pugi::xml_node& nv) {
            ForEachChildNamed(nv, scope, Ns::Presentation, "ph"sv, [&](const pugi::xml_node& placeholder) {
                body = body || std::string_view(placeholder.attribute("type").value()) == "body"sv;
            });
        });
    });
    return body;
}

// The speaker notes: the body placeholder of the slide's notes page, one
// piece when not empty (writers give every slide a notes page); with whole
// notes pages, every text frame of the page in order, each a piece.
void ReadNotes(SlideReading& reading) {
    const bool wholePage = reading.Scopes().notesPages;
    for (const std::string& part : reading.RelatedParts("/notesSlide"sv)) {
        const auto notes = ReadRelatedDocument(reading.Package(), part);
        if (!notes || !notes->scope.Is(notes->Root(), Ns::Presentation, "notes"sv)) continue;
        NamespaceScope& scope = notes->scope;
        bool found = false;
        ForEachChildNamed(notes->Root(), scope, Ns::Presentation, "cSld"sv, [&](const pugi::xml_node& data) {
            ForEachChildNamed(data, scope, Ns::Presentation, "spTree"sv, [&](const pugi::xml_node& tree) {
                ForEachChildNamed(tree, scope, Ns::Presentation, "sp"sv, [&](const pugi::xml_node& shape) {
                    if (found || !(wholePage || IsBodyPlaceholder(shape, scope))) return;
                    found = !wholePage;
                    std::u16string text;
                    AppendFirstTextBody(shape, scope, Ns::Presentation, reading.SlideNumber(), text);
                    text_layout::AppendTableCell(reading.Part(TextPart::Notes), text);
                });
            });
        });
        return;  // a slide has one notes page
    }
}

// Comments: the classic list (p:cmLst/p:cm/p:text) and Office's threaded
// comments with their replies; each comment's text is one piece.
void ReadComments(SlideReading& reading) {
    std::u16string& out = reading.Part(TextPart::Comments);
    for (const std::string& part : reading.RelatedParts("/comments"sv)) {
        const auto comments = ReadRelatedDocument(reading.Package(), part);
        if (!comments) continue;
        NamespaceScope& scope = comments->scope;
        const pugi::xml_node root = comments->Root();
        if (scope.Is(root, Ns::Presentation, "cmLst"sv)) {
            ForEachChildNamed(root, scope, Ns::Presentation, "cm"sv, [&](const pugi::xml_node& comment) {
                ForEachChildNamed(comment, scope, Ns::Presentation, "text"sv,
                                  [&](const pugi::xml_node& text) {
                                      std::u16string value;
                                      AppendUtf8AsUtf16(text.text().get(), value);
                                      text_layout::AppendTableCell(out, value);
                                  });
            });
        } else if (scope.Is(root, Ns::ModernComments, "cmLst"sv)) {
            ForEachChildNamed(root, scope, Ns::ModernComments, "cm"sv, [&](const pugi::xml_node& comment) {
                ForEachChildNamed(comment, scope, Ns::ModernComments, "txBody"sv,
                                  [&](const pugi::xml_node& body) { AppendPiece(body, scope, {}, out); });
                ForEachChildNamed(
                    comment, scope, Ns::ModernComments, "replyLst"sv, [&](const pugi::xml_node& list) {
                        ForEachChildNamed(
                            list, scope, Ns::ModernComments, "reply"sv, [&](const pugi::xml_node& reply) {
                                ForEachChildNamed(
                                    reply, scope, Ns::ModernComments, "txBody"sv,
                                    [&](const pugi::xml_node& body) { AppendPiece(body, scope, {}, out); });
                            });
                    });
            });
        }
    }
}

// A whole number of at most 15 digits, the form of the counts Office
// stores; nothing for any other text.
std::optional<std::int64_t> StoredCount(std::string_view text) {
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char digit : text) value = value * 10 + (digit - '0');
    return value;
}

// The statistics of the extended properties (docProps/app.xml). They are
// only shown beside the counts, so a part that cannot be read costs them
// and nothing else.
StoredStatistics ReadStoredStatistics(ZipArchive& package) try {
    StoredStatistics stored;
    for (const Relationship& relationship : ReadRelationships(package, "")) {
        if (!relationship.type.ends_with("/extended-properties"sv)) continue;
        std::optional<std::string> data = package.Read(relationship.target);
        if (!data) break;
        const pugi::xml_document document = ParseXml(*data, "the extended properties");
        for (const pugi::xml_node& node : document.document_element().children()) {
            const std::string_view name = LocalName(node.name());
            const std::optional<std::int64_t> value = StoredCount(node.text().get());
            if (name == "Words"sv) stored.words = value;
            if (name == "Slides"sv) stored.slides = value;
            if (name == "Notes"sv) stored.notes = value;
            if (name == "HiddenSlides"sv) stored.hiddenSlides = value;
            if (name == "Application"sv) stored.application = node.text().get();
        }
        break;
    }
    return stored;
} catch (const Error&) {
    return {};
}

}  // namespace

std::optional<std::u16string> RoundTripShapeText(std::string_view packageBytes,
                                                 std::u16string_view slideNumber) {
    ZipArchive package = ZipArchive::OpenMemory(packageBytes);
    std::optional<std::string> shapeXml = package.Read("drs/shapexml.xml");
    if (!shapeXml) return std::nullopt;
    const pugi::xml_document document = ParseXml(*shapeXml, "a shape kept for round trips");
    NamespaceScope scope;
    const pugi::xml_node root = document.document_element();
    ScopedElement rootScope(scope, root);
    if (!scope.Is(root, Ns::Presentation, "sp"sv) || IsLine(root, scope)) return std::nullopt;
    std::u16string text;
    AppendFirstTextBody(root, scope, Ns::Presentation, slideNumber, text);
    return text;
}

std::u16string SlideTextFromTree(std::string slideXml, std::u16string_view slideNumber, bool& hidden) {
    SlideContent slide;
    const ReadScopes scopes;
    SlideReading reading(nullptr, {}, std::u16string(slideNumber), scopes, slide);
    ReadSlideTree(slideXml, 1, reading);
    hidden = slide.hidden;
    return std::move(slide.Part(TextPart::Slide));
}

PresentationContent ReadOoxmlPresentation(ZipArchive& package, const ReadRequest& request) {
    const std::string presentationPart = FindPresentationPart(package);
    const SlideList slides = ReadSlideList(package, presentationPart);
    PresentationContent content;
    content.slides.resize(slides.parts.size());
    TextBudget budget;
    for (std::size_t i = 0; i < slides.parts.size(); ++i) {
        std::optional<std::string> slideXml = package.Read(slides.parts[i]);
        if (!slideXml) ThrowDamaged("slide " + std::to_string(i + 1) + " is missing");
        const std::string number = std::to_string(slides.firstSlideNumber + static_cast<std::int64_t>(i));
        SlideReading reading(&package, slides.parts[i], std::u16string(number.begin(), number.end()),
                             request.scopes, content.slides[i]);
        ReadSlide(*slideXml, i + 1, reading);
        slideXml.reset();
        if (request.scopes.notes) ReadNotes(reading);
        if (request.scopes.comments) ReadComments(reading);
        budget.Spend(content.slides[i]);
    }
    if (request.storedStatistics) content.stored = ReadStoredStatistics(package);
    return content;
}

}  // namespace tallyquill
