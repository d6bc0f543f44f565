/*
 * Builds .pptx packages as a map of part name to XML and zips that map. PackageBuilder's chained
 * calls only record slides, hidden marks, slide relationships, overrides and removals, in any
 * order. Parts() then generates everything from that state in one pass: content types, root
 * relationships, presentation relationships with the slide id list, and each slide with its
 * relationships part. It applies SetPart/RelateToSlide content and then removals last, so those
 * win over generated parts. The free functions return markup fragments to pass to AddSlide,
 * SetPart or RelateToSlide.
 */
#include "support/package_builder.h"

#include <algorithm>
#include <stdexcept>

#include "extract/zip_layout.h"
#include "support/zip_builder.h"
#include "text/split.h"

namespace tallyquill::test_support {
namespace {

// Covers the four characters that break element text or a double-quoted attribute; apostrophes
// pass through, which works because every attribute built here is double-quoted. Example: a<b &
// "c" becomes a&lt;b &amp; &quot;c&quot;.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// relPrefix is joined with a last segment ("slide", "officeDocument") to form a relationship type.
struct Namespaces {
    std::string p, a, r, relPrefix;
};

// Only these four strings change with the flavour; the content-types and package-relationships
// namespaces written in Parts are the same in both.
Namespaces NamespacesFor(bool strict) {
    if (strict) {
        return {"http://purl.oclc.org/ooxml/presentationml/main", "http://purl.oclc.org/ooxml/drawingml/main",
                "http://purl.oclc.org/ooxml/officeDocument/relationships",
                "http://purl.oclc.org/ooxml/officeDocument/relationships/"};
    }
    return {"http://schemas.openxmlformats.org/presentationml/2006/main",
            "http://schemas.openxmlformats.org/drawingml/2006/main",
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"};
}

}  // namespace

// std::map iterates in name order, so entries are stored sorted by part name, e.g.
// "[Content_Types].xml" before "_rels/.rels" before "ppt/...". Every entry gets the UTF-8 name
// flag.
std::string ZipBytes(const std::map<std::string, std::string>& parts) {
    std::vector<ZipEntry> entries;
    entries.reserve(parts.size());
    for (const auto& [name, content] : parts) {
        ZipEntry& entry = entries.emplace_back();
        entry.name = name;
        entry.content = content;
        entry.flags = zip_layout::flags::kUtf8Name;
    }
    return BuildZip(entries);
}

PackageBuilder& PackageBuilder::Strict() {
    strict_ = true;
    return *this;
}

// N is the slide count after the push, so the third slide defaults to ppt/slides/slide3.xml even
// when earlier slides were given other names. Two slides given the same name are both listed, but
// the later one's XML replaces the earlier in Parts.
PackageBuilder& PackageBuilder::AddSlide(const std::string& shapesXml, const std::string& partName) {
    slideShapes_.push_back(shapesXml);
    slideParts_.push_back(partName.empty() ? "ppt/slides/slide" + std::to_string(slideShapes_.size()) + ".xml"
                                           : partName);
    return *this;
}

// A later call for the same name replaces the earlier content; since overrides are applied after
// generation, this can also replace generated parts such as ppt/presentation.xml.
PackageBuilder& PackageBuilder::SetPart(const std::string& name, const std::string& content) {
    overrides_[name] = content;
    return *this;
}

// Numbers count from 1 and are not checked; a number matching no slide changes nothing.
PackageBuilder& PackageBuilder::HideSlide(std::size_t slide) {
    hidden_.push_back(slide);
    return *this;
}

// The content goes into overrides_, so it is stored even when no slide has number `slide`, and a
// later SetPart of the same part replaces it.
PackageBuilder& PackageBuilder::RelateToSlide(std::size_t slide, const std::string& id,
                                              const std::string& type, const std::string& part,
                                              const std::string& content) {
    related_.push_back({slide, id, type, part});
    overrides_[part] = content;
    return *this;
}

// Removals are applied after overrides, so they also drop parts given by SetPart or RelateToSlide.
PackageBuilder& PackageBuilder::RemovePart(const std::string& name) {
    removed_.push_back(name);
    return *this;
}

// Rebuilt from the recorded state on every call; nothing is cached.
std::map<std::string, std::string> PackageBuilder::Parts() const {
    const Namespaces ns = NamespacesFor(strict_);
    std::map<std::string, std::string> parts;
    std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/ppt/presentation.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/"
        ">";
    std::string slideIds;
    std::string presentationRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Slide ids start at 256 and relationship ids at rIdSlide1, so the second slide gets id 257
    // and r:id rIdSlide2.
    for (std::size_t i = 0; i < slideShapes_.size(); ++i) {
        const std::string id = "rIdSlide" + std::to_string(i + 1);
        slideIds += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"" + id + "\"/>";
        const std::string& part = slideParts_[i];
        const std::string target = part.starts_with("ppt/") ? part.substr(4) : "/" + part;
        presentationRels += "<Relationship Id=\"" + id + "\" Type=\"" + ns.relPrefix + "slide\" Target=\"" +
                            Escape(target) + "\"/>";
        types +=
            "<Override PartName=\"/" + Escape(part) +
            "\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>";
        // hidden_ holds numbers counting from 1, hence i + 1.
        const bool hidden = std::find(hidden_.begin(), hidden_.end(), i + 1) != hidden_.end();
        std::string slideRels;
        // Related targets are always absolute and their type is used as given, so Strict does not
        // alter them.
        for (const Related& related : related_) {
            if (related.slide != i + 1) continue;
            slideRels += "<Relationship Id=\"" + related.id + "\" Type=\"" + related.type + "\" Target=\"/" +
                         Escape(related.part) + "\"/>";
        }
        // A relationships part is written only when the slide has at least one relationship:
        // ppt/slides/slide1.xml gets ppt/slides/_rels/slide1.xml.rels.
        if (!slideRels.empty()) {
            const std::size_t slash = part.rfind('/');
            parts[part.substr(0, slash) + "/_rels/" + part.substr(slash + 1) + ".rels"] =
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                slideRels + "</Relationships>";
        }
        // The slide declares the a, r and p prefixes of the chosen flavour, which the shape markup
        // from the helpers relies on; a hidden slide gets show="0".
        parts[part] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:sld xmlns:a=\"" +
                      ns.a + "\" xmlns:r=\"" + ns.r + "\" xmlns:p=\"" + ns.p + "\"" +
                      (hidden ? " show=\"0\"" : "") +
                      "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                      "</p:nvGrpSpPr><p:grpSpPr/>" +
                      slideShapes_[i] + "</p:spTree></p:cSld></p:sld>";
    }
    presentationRels += "</Relationships>";
    types += "</Types>";
    // Related parts get no Override of their own, only the Default for the xml extension.
    parts["[Content_Types].xml"] = types;
    parts["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        ns.relPrefix + "officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>";
    parts["ppt/_rels/presentation.xml.rels"] = presentationRels;
    parts["ppt/presentation.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:presentation "
        "xmlns:a=\"" +
        ns.a + "\" xmlns:r=\"" + ns.r + "\" xmlns:p=\"" + ns.p + "\"><p:sldIdLst>" + slideIds +
        "</p:sldIdLst></p:presentation>";
    // Overrides come after generation and removals after overrides, so RemovePart always has the
    // last word.
    for (const auto& [name, content] : overrides_) parts[name] = content;
    for (const auto& name : removed_) parts.erase(name);
    return parts;
}

std::string PackageBuilder::Build() const {
    return ZipBytes(Parts());
}

// The text is escaped, so callers pass plain text, not markup.
std::string TextRun(const std::string& text) {
    return "<a:r><a:rPr lang=\"en-US\"/><a:t>" + Escape(text) + "</a:t></a:r>";
}

// Paragraph contents go in unescaped, so they must already be markup such as TextRun output; an
// empty list gives a text body with no a:p.
std::string TextShape(const std::vector<std::string>& paragraphs) {
    std::string xml =
        "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Text\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
        "<p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>";
    for (const auto& paragraph : paragraphs) xml += "<a:p>" + paragraph + "</a:p>";
    return xml + "</p:txBody></p:sp>";
}

// The grid has as many columns as the widest row; shorter rows simply have fewer a:tc than grid
// columns. Each '\r' starts a new paragraph: "one\r\rtwo" gives three, the middle one empty and
// without a run.
std::string TableFrame(const std::vector<std::vector<std::string>>& rows) {
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    std::string xml =
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" "
        "name=\"Table\"/><p:cNvGraphicFramePr/><p:nvPr/>"
        "</p:nvGraphicFramePr><p:xfrm/><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl><a:tblGrid>";
    for (std::size_t c = 0; c < columns; ++c) xml += "<a:gridCol w=\"100\"/>";
    xml += "</a:tblGrid>";
    for (const auto& row : rows) {
        xml += "<a:tr h=\"100\">";
        for (const auto& cell : row) {
            xml += "<a:tc><a:txBody><a:bodyPr/>";
            for (const std::string_view paragraph : SplitAt(cell, '\r')) {
                xml += "<a:p>" + (paragraph.empty() ? std::string() : TextRun(std::string(paragraph))) +
                       "</a:p>";
            }
            xml += "</a:txBody><a:tcPr/></a:tc>";
        }
        xml += "</a:tr>";
    }
    return xml + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

}  // namespace tallyquill::test_support

namespace tallyquill::test_support {
namespace {

// Always the Transitional namespaces: the parts built below do not follow PackageBuilder::Strict.
constexpr const char* kNamespaces =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

std::string Paragraph(const std::string& text) {
    return "<a:p>" + TextRun(text) + "</a:p>";
}

// Points are numbered from 0 and ptCount equals the number of values; the formula is always
// Sheet1!$A$1 whatever the values.
std::string StringCache(const std::vector<std::string>& values) {
    std::string points;
    for (std::size_t i = 0; i < values.size(); ++i)
        points += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + Escape(values[i]) + "</c:v></c:pt>";
    return "<c:strRef><c:f>Sheet1!$A$1</c:f><c:strCache><c:ptCount val=\"" + std::to_string(values.size()) +
           "\"/>" + points + "</c:strCache></c:strRef>";
}

}  // namespace

// Always the Transitional prefix, matching relPrefix only for packages not built Strict.
std::string RelationshipType(const std::string& name) {
    return "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + name;
}

// The fixed id 20 means two groups on one slide share a shape id.
std::string GroupShape(const std::string& members) {
    return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"20\" name=\"Group\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr/>" +
           members + "</p:grpSp>";
}

// The fixed id 30 is shared by every frame built here, including those from DiagramFrame.
std::string GraphicFrame(const std::string& uri, const std::string& content) {
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"30\" name=\"Frame\"/><p:cNvGraphicFramePr/>"
           "<p:nvPr/></p:nvGraphicFramePr><p:xfrm/><a:graphic><a:graphicData uri=\"" +
           uri + "\">" + content + "</a:graphicData></a:graphic></p:graphicFrame>";
}

// The slide-image placeholder has no text body; the body placeholder (idx 1) holds `text` as one
// paragraph, and `moreShapes` is inserted verbatim after it.
std::string NotesPart(const std::string& text, const std::string& moreShapes) {
    return std::string("<p:notes ") + kNamespaces +
           "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
           "</p:nvGrpSpPr><p:grpSpPr/>"
           "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Image\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"sldImg\"/>"
           "</p:nvPr></p:nvSpPr><p:spPr/></p:sp>"
           "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Notes\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"body\" "
           "idx=\"1\"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>" +
           Paragraph(text) + "</p:txBody></p:sp>" + moreShapes + "</p:spTree></p:cSld></p:notes>";
}

// Comment indexes count from 1, every comment has author 0 and position 0,0, and texts are
// escaped.
std::string LegacyCommentsPart(const std::vector<std::string>& texts) {
    std::string comments;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        comments += "<p:cm authorId=\"0\" idx=\"" + std::to_string(i + 1) +
                    "\"><p:pos x=\"0\" y=\"0\"/><p:text>" + Escape(texts[i]) + "</p:text></p:cm>";
    }
    return std::string("<p:cmLst ") + kNamespaces + ">" + comments + "</p:cmLst>";
}

// Every reply has id {2} and author {1}; the reply list is omitted when there are no replies and,
// when present, precedes the comment's own text body.
std::string ModernCommentsPart(const std::string& text, const std::vector<std::string>& replies) {
    std::string replyList;
    for (const std::string& reply : replies)
        replyList += "<p188:reply id=\"{2}\" authorId=\"{1}\"><p188:txBody><a:bodyPr/>" + Paragraph(reply) +
                     "</p188:txBody></p188:reply>";
    return "<p188:cmLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:p188=\"http://schemas.microsoft.com/office/powerpoint/2018/8/main\">"
           "<p188:cm id=\"{1}\" authorId=\"{1}\">" +
           (replyList.empty() ? "" : "<p188:replyLst>" + replyList + "</p188:replyLst>") +
           "<p188:txBody><a:bodyPr/>" + Paragraph(text) + "</p188:txBody></p188:cm></p188:cmLst>";
}

// The series holds one fixed value, 42, however many categories there are; "formatting only" sits
// in the chart's text properties, apart from the title, series name and categories.
std::string ChartPart(const std::string& title, const std::string& series,
                      const std::vector<std::string>& categories) {
    return std::string("<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" ") +
           kNamespaces + "><c:chart><c:title><c:tx><c:rich><a:bodyPr/>" + Paragraph(title) +
           "</c:rich></c:tx></c:title><c:plotArea><c:barChart><c:ser><c:tx>" + StringCache({series}) +
           "</c:tx><c:cat>" + StringCache(categories) +
           "</c:cat><c:val><c:numRef><c:f>Sheet1!$B$2</c:f><c:numCache><c:ptCount val=\"1\"/>"
           "<c:pt idx=\"0\"><c:v>42</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser></c:barChart>"
           "</c:plotArea><c:txPr><a:bodyPr/>" +
           Paragraph("formatting only") + "</c:txPr></c:chart></c:chartSpace>";
}

// Only the data-model id varies; the layout, style and colours ids are fixed, so a test relating
// the data part must use `dataId` as its relationship id.
std::string DiagramFrame(const std::string& dataId) {
    return GraphicFrame(
        "http://schemas.openxmlformats.org/drawingml/2006/diagram",
        "<dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" r:dm=\"" +
            dataId + "\" r:lo=\"rIdLayout\" r:qs=\"rIdStyle\" r:cs=\"rIdColours\"/>");
}

// Besides a "document" point (modelId 0), text i gets point modelId i + 1 and a parTrans point
// modelId 100 + i holding "connection", e.g. two texts give modelIds 1, 100, 2, 101. The extension
// naming the drawing part appears only for a non-empty `drawingId`.
std::string DiagramDataPart(const std::vector<std::string>& texts, const std::string& drawingId) {
    std::string points =
        "<dgm:pt modelId=\"0\" type=\"doc\"><dgm:t><a:bodyPr/>" + Paragraph("document") + "</dgm:t></dgm:pt>";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        points += "<dgm:pt modelId=\"" + std::to_string(i + 1) + "\"><dgm:t><a:bodyPr/>" +
                  Paragraph(texts[i]) + "</dgm:t></dgm:pt><dgm:pt modelId=\"" + std::to_string(100 + i) +
                  "\" type=\"parTrans\"><dgm:t><a:bodyPr/>" + Paragraph("connection") + "</dgm:t></dgm:pt>";
    }
    const std::string extension =
        drawingId.empty()
            ? ""
            : "<dgm:extLst><a:ext uri=\"http://schemas.microsoft.com/office/drawing/2008/diagram\">"
              "<dsp:dataModelExt xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
              "relId=\"" +
                  drawingId +
                  "\" minVer=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"/>"
                  "</a:ext></dgm:extLst>";
    return std::string(
               "<dgm:dataModel xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" ") +
           kNamespaces + "><dgm:ptLst>" + points + "</dgm:ptLst><dgm:cxnLst/>" + extension +
           "</dgm:dataModel>";
}

// Every text shape carries modelId {1}; all shapes sit in one inner group under the shape tree,
// with the textless arrow last.
std::string DiagramDrawingPart(const std::vector<std::string>& texts) {
    std::string shapes;
    for (const std::string& text : texts) {
        shapes +=
            "<dsp:sp modelId=\"{1}\"><dsp:nvSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvSpPr/></dsp:nvSpPr>"
            "<dsp:spPr/><dsp:txBody><a:bodyPr/>" +
            Paragraph(text) + "</dsp:txBody></dsp:sp>";
    }
    // An arrow between the shapes has no text.
    shapes +=
        "<dsp:sp modelId=\"{2}\"><dsp:nvSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvSpPr/></dsp:nvSpPr>"
        "<dsp:spPr/></dsp:sp>";
    return std::string(
               "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" ") +
           kNamespaces +
           "><dsp:spTree><dsp:nvGrpSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvGrpSpPr/>"
           "</dsp:nvGrpSpPr><dsp:grpSpPr/><dsp:grpSp><dsp:nvGrpSpPr><dsp:cNvPr id=\"0\" name=\"\"/>"
           "<dsp:cNvGrpSpPr/></dsp:nvGrpSpPr><dsp:grpSpPr/>" +
           shapes + "</dsp:grpSp></dsp:spTree></dsp:drawing>";
}

}  // namespace tallyquill::test_support
