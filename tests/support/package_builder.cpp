#include "support/package_builder.h"

#include <zip.h>

#include <algorithm>
#include <stdexcept>

#include "text/split.h"

namespace tallyquill::test_support {
namespace {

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

struct Namespaces {
    std::string p, a, r, relPrefix;
};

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

std::string ZipBytes(const std::map<std::string, std::string>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("cannot create zip");
    zip_source_keep(buffer);
    for (const auto& [name, content] : parts) {
        zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            throw std::runtime_error("cannot add " + name);
        }
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write zip");
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

PackageBuilder& PackageBuilder::Strict() {
    strict_ = true;
    return *this;
}

PackageBuilder& PackageBuilder::AddSlide(const std::string& shapesXml, const std::string& partName) {
    slideShapes_.push_back(shapesXml);
    slideParts_.push_back(partName.empty() ? "ppt/slides/slide" + std::to_string(slideShapes_.size()) + ".xml"
                                           : partName);
    return *this;
}

PackageBuilder& PackageBuilder::SetPart(const std::string& name, const std::string& content) {
    overrides_[name] = content;
    return *this;
}

PackageBuilder& PackageBuilder::RemovePart(const std::string& name) {
    removed_.push_back(name);
    return *this;
}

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
        parts[part] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:sld xmlns:a=\"" + ns.a +
            "\" xmlns:r=\"" + ns.r + "\" xmlns:p=\"" + ns.p +
            "\"><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
            "</p:nvGrpSpPr><p:grpSpPr/>" +
            slideShapes_[i] + "</p:spTree></p:cSld></p:sld>";
    }
    presentationRels += "</Relationships>";
    types += "</Types>";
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
    for (const auto& [name, content] : overrides_) parts[name] = content;
    for (const auto& name : removed_) parts.erase(name);
    return parts;
}

std::string PackageBuilder::Build() const {
    return ZipBytes(Parts());
}

std::string TextRun(const std::string& text) {
    return "<a:r><a:rPr lang=\"en-US\"/><a:t>" + Escape(text) + "</a:t></a:r>";
}

std::string TextShape(const std::vector<std::string>& paragraphs) {
    std::string xml =
        "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Text\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
        "<p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>";
    for (const auto& paragraph : paragraphs) xml += "<a:p>" + paragraph + "</a:p>";
    return xml + "</p:txBody></p:sp>";
}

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
