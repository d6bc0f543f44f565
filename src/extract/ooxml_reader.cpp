#include "extract/ooxml_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "extract/limits.h"
#include "extract/reader_errors.h"
#include "extract/text_layout.h"
#include "extract/zip_archive.h"
#include "text/split.h"
#include "unicode.h"

namespace tallyquill {
namespace {

using namespace std::string_view_literals;

// ---------------------------------------------------------------------------
// Namespaces. Prefixes are the writer's choice, so names are matched by the
// namespace their prefix is bound to, for both the Transitional and the
// Strict flavour of each namespace.

enum class Ns { Other, Presentation, Drawing, Relationships, MarkupCompatibility };

Ns Classify(std::string_view uri) {
    if (uri == "http://schemas.openxmlformats.org/presentationml/2006/main"sv ||
        uri == "http://purl.oclc.org/ooxml/presentationml/main"sv) {
        return Ns::Presentation;
    }
    if (uri == "http://schemas.openxmlformats.org/drawingml/2006/main"sv ||
        uri == "http://purl.oclc.org/ooxml/drawingml/main"sv) {
        return Ns::Drawing;
    }
    if (uri == "http://schemas.openxmlformats.org/officeDocument/2006/relationships"sv ||
        uri == "http://purl.oclc.org/ooxml/officeDocument/relationships"sv) {
        return Ns::Relationships;
    }
    if (uri == "http://schemas.openxmlformats.org/markup-compatibility/2006"sv) {
        return Ns::MarkupCompatibility;
    }
    return Ns::Other;
}

// Namespaces whose markup PowerPoint renders: the standard ones and Office's
// own extensions (p14, a14, p15 ...). A markup-compatibility choice that
// requires anything else is skipped, as PowerPoint would.
bool IsUnderstood(std::string_view uri) {
    return Classify(uri) != Ns::Other || uri.starts_with("http://schemas.microsoft.com/office/"sv) ||
           uri.starts_with("http://schemas.openxmlformats.org/"sv) ||
           uri.starts_with("http://purl.oclc.org/ooxml/"sv);
}

struct Binding {
    std::string_view prefix;
    std::string_view uri;
};

// The in-scope namespace declarations while walking down one branch of a
// document. Declarations are pushed on entering an element and popped on
// leaving it (see ScopedElement).
class NamespaceScope {
public:
    std::size_t Enter(const pugi::xml_node& element) {
        const std::size_t mark = bindings_.size();
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            if (name == "xmlns"sv) {
                bindings_.push_back({""sv, attribute.value()});
            } else if (name.starts_with("xmlns:"sv)) {
                bindings_.push_back({name.substr(6), attribute.value()});
            }
        }
        return mark;
    }
    void Leave(std::size_t mark) { bindings_.resize(mark); }

    std::optional<std::string_view> Uri(std::string_view prefix) const {
        for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
            if (it->prefix == prefix) return it->uri;
        }
        return std::nullopt;
    }

    // True when `element` is the element `local` of namespace `ns`.
    bool Is(const pugi::xml_node& element, Ns ns, std::string_view local) const {
        if (element.type() != pugi::node_element) return false;
        const std::string_view name = element.name();
        const std::size_t colon = name.find(':');
        const std::string_view prefix = colon == std::string_view::npos ? ""sv : name.substr(0, colon);
        const std::string_view localName = colon == std::string_view::npos ? name : name.substr(colon + 1);
        if (localName != local) return false;
        const auto uri = Uri(prefix);
        return uri && Classify(*uri) == ns;
    }

    // The value of attribute `local` of namespace `ns` on `element`.
    std::string_view Attribute(const pugi::xml_node& element, Ns ns, std::string_view local) const {
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            const std::size_t colon = name.find(':');
            if (colon == std::string_view::npos || name.substr(colon + 1) != local) continue;
            const auto uri = Uri(name.substr(0, colon));
            if (uri && Classify(*uri) == ns) return attribute.value();
        }
        return {};
    }

private:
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
            const std::vector<std::string_view> prefixes = SplitAt(branch.attribute("Requires").value(), ' ');
            const bool understood =
                std::all_of(prefixes.begin(), prefixes.end(), [&](std::string_view prefix) {
                    if (prefix.empty()) return true;
                    const auto uri = scope.Uri(prefix);
                    return uri && IsUnderstood(*uri);
                });
            if (understood) return branch;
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

// The text of a text body (p:txBody or a:txBody): its paragraphs joined by CR.
void AppendTextBody(const pugi::xml_node& body, NamespaceScope& scope, std::u16string& out) {
    bool firstParagraph = true;
    ForEachChildNamed(body, scope, Ns::Drawing, "p"sv, [&](const pugi::xml_node& paragraph) {
        if (!firstParagraph) out.push_back(text_layout::kParagraphSeparator);
        firstParagraph = false;
        ForEachChild(paragraph, scope, [&](const pugi::xml_node& item) {
            if (scope.Is(item, Ns::Drawing, "r"sv) || scope.Is(item, Ns::Drawing, "fld"sv)) {
                AppendRunText(item, scope, out);
            } else if (scope.Is(item, Ns::Drawing, "br"sv)) {
                out.push_back(text_layout::kLineBreak);
            }
        });
    });
}

// Appends the text of the first text body (txBody of namespace `ns`) of
// `parent`; the schema allows one, a second is ignored.
void AppendFirstTextBody(const pugi::xml_node& parent, NamespaceScope& scope, Ns ns, std::u16string& out) {
    bool seenBody = false;
    ForEachChildNamed(parent, scope, ns, "txBody"sv, [&](const pugi::xml_node& body) {
        if (seenBody) return;
        seenBody = true;
        AppendTextBody(body, scope, out);
    });
}

// The frame's text goes straight into `out`, so that a long text is not
// held twice.
void AppendShapeText(const pugi::xml_node& shape, NamespaceScope& scope, std::u16string& out) {
    AppendFirstTextBody(shape, scope, Ns::Presentation, out);
    text_layout::AppendTextFrame(out, {});
}

struct TableCell {
    std::size_t column = 0;
    std::u16string text;
};

// Cells column by column: every row's cell of column 1, then of column 2 ...
// The grid declares how many columns there are (without one, the widest row
// does); cells beyond it are not shown. Only the cells that exist are visited,
// so a grid of a million columns over a few cells costs nothing.
void AppendTableText(const pugi::xml_node& table, NamespaceScope& scope, std::u16string& out) {
    std::size_t gridColumns = 0;
    ForEachChildNamed(table, scope, Ns::Drawing, "tblGrid"sv, [&](const pugi::xml_node& grid) {
        ForEachChildNamed(grid, scope, Ns::Drawing, "gridCol"sv,
                          [&](const pugi::xml_node&) { ++gridColumns; });
    });

    // Row by row; empty cells give nothing and are not kept.
    std::vector<TableCell> cells;
    std::size_t widestRow = 0;
    ForEachChildNamed(table, scope, Ns::Drawing, "tr"sv, [&](const pugi::xml_node& row) {
        std::size_t column = 0;
        ForEachChildNamed(row, scope, Ns::Drawing, "tc"sv, [&](const pugi::xml_node& cell) {
            std::u16string text;
            AppendFirstTextBody(cell, scope, Ns::Drawing, text);
            if (!text.empty()) cells.push_back({column, std::move(text)});
            ++column;
        });
        widestRow = std::max(widestRow, column);
    });
    const std::size_t columns = gridColumns != 0 ? std::min(gridColumns, widestRow) : widestRow;

    // A stable counting sort by column keeps the rows in order within each.
    std::vector<std::size_t> columnStart(columns + 1, 0);
    for (const TableCell& cell : cells) {
        if (cell.column < columns) ++columnStart[cell.column + 1];
    }
    for (std::size_t column = 0; column < columns; ++column) columnStart[column + 1] += columnStart[column];
    std::vector<const TableCell*> byColumn(columnStart[columns]);
    for (const TableCell& cell : cells) {
        if (cell.column < columns) byColumn[columnStart[cell.column]++] = &cell;
    }
    for (const TableCell* cell : byColumn) text_layout::AppendTableCell(out, cell->text);
}

// The table of a p:graphicFrame (a:graphic/a:graphicData/a:tbl), if any.
void AppendGraphicFrameText(const pugi::xml_node& frame, NamespaceScope& scope, std::u16string& out) {
    ForEachChildNamed(frame, scope, Ns::Drawing, "graphic"sv, [&](const pugi::xml_node& graphic) {
        ForEachChildNamed(graphic, scope, Ns::Drawing, "graphicData"sv, [&](const pugi::xml_node& data) {
            ForEachChildNamed(data, scope, Ns::Drawing, "tbl"sv,
                              [&](const pugi::xml_node& table) { AppendTableText(table, scope, out); });
        });
    });
}

// ---------------------------------------------------------------------------
// Package structure: relationships, content types, slide order.

// An upper bound of the memory that pugixml's tree of `xml` takes, found
// before parsing it: each '<' opens at most one element and ends at most one
// run of text before it, and each attribute needs a '='.
std::uint64_t ParsedTreeSizeBound(std::string_view xml) {
    // The sizes of pugixml's node and attribute records on a 64-bit system.
    constexpr std::uint64_t kNodeSize = 64;
    constexpr std::uint64_t kAttributeSize = 40;
    std::uint64_t tags = 0;
    std::uint64_t attributes = 0;
    for (const char c : xml) {
        tags += c == '<';
        attributes += c == '=';
    }
    return (2 * tags + 1) * kNodeSize + attributes * kAttributeSize;
}

pugi::xml_document ParseXml(std::string& data, const std::string& what) {
    // The tree may take many times the memory of its text: refuse before.
    if (ParsedTreeSizeBound(data) > limits::kMaxPartTreeSize) {
        ThrowTooLarge(TooLarge::XmlElements, what);
    }
    pugi::xml_document document;
    // No DTD is processed and no entity but the five predefined ones is known
    // to pugixml, so there is no entity expansion to guard against.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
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

// The slide parts in the order of p:sldIdLst.
std::vector<std::string> SlideParts(ZipArchive& package, const std::string& presentationPart) {
    std::optional<std::string> data = package.Read(presentationPart);
    if (!data) ThrowDamaged("the presentation part is missing");
    const pugi::xml_document document = ParseXml(*data, "the presentation part");

    std::vector<std::string> relationshipIds;
    NamespaceScope scope;
    const pugi::xml_node root = document.document_element();
    ScopedElement rootScope(scope, root);
    if (!scope.Is(root, Ns::Presentation, "presentation"sv))
        ThrowDamaged("the presentation part is not valid");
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
    std::vector<std::string> parts;
    parts.reserve(relationshipIds.size());
    for (const std::string& id : relationshipIds) {
        const auto found = relationshipById.find(id);
        if (found == relationshipById.end()) ThrowDamaged("a slide of the slide list has no part");
        parts.push_back(found->second->target);
    }
    return parts;
}

void AppendSlideText(std::string& slideXml, std::size_t slideNumber, std::u16string& out) {
    const pugi::xml_document document = ParseXml(slideXml, "slide " + std::to_string(slideNumber));
    NamespaceScope scope;
    const pugi::xml_node root = document.document_element();
    ScopedElement rootScope(scope, root);
    if (!scope.Is(root, Ns::Presentation, "sld"sv)) {
        ThrowDamaged("slide " + std::to_string(slideNumber) + " is not a slide");
    }
    ForEachChildNamed(root, scope, Ns::Presentation, "cSld"sv, [&](const pugi::xml_node& commonData) {
        ForEachChildNamed(commonData, scope, Ns::Presentation, "spTree"sv, [&](const pugi::xml_node& tree) {
            ForEachChild(tree, scope, [&](const pugi::xml_node& shape) {
                if (scope.Is(shape, Ns::Presentation, "sp"sv)) {
                    AppendShapeText(shape, scope, out);
                } else if (scope.Is(shape, Ns::Presentation, "graphicFrame"sv)) {
                    AppendGraphicFrameText(shape, scope, out);
                }
                // Groups, pictures, connectors, content parts, charts,
                // diagrams and OLE frames have no text frame of their own.
            });
        });
    });
}

}  // namespace

std::u16string ReadOoxmlPresentationText(ZipArchive& package) {
    const std::string presentationPart = FindPresentationPart(package);
    const std::vector<std::string> slides = SlideParts(package, presentationPart);
    std::u16string text;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        std::optional<std::string> slideXml = package.Read(slides[i]);
        if (!slideXml) ThrowDamaged("slide " + std::to_string(i + 1) + " is missing");
        AppendSlideText(*slideXml, i + 1, text);
    }
    return text;
}

}  // namespace tallyquill
