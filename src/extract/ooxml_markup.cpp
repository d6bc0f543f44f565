#include "extract/ooxml_markup.h"

namespace tallyquill {

using namespace std::string_view_literals;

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
    if (uri == "http://schemas.openxmlformats.org/drawingml/2006/chart"sv ||
        uri == "http://purl.oclc.org/ooxml/drawingml/chart"sv) {
        return Ns::Chart;
    }
    if (uri == "http://schemas.openxmlformats.org/drawingml/2006/diagram"sv ||
        uri == "http://purl.oclc.org/ooxml/drawingml/diagram"sv) {
        return Ns::Diagram;
    }
    if (uri == "http://schemas.microsoft.com/office/drawing/2008/diagram"sv) return Ns::DiagramDrawing;
    if (uri == "http://schemas.microsoft.com/office/powerpoint/2018/8/main"sv) return Ns::ModernComments;
    if (uri == "http://schemas.openxmlformats.org/drawingml/2006/compatibility"sv) return Ns::Compatibility;
    if (uri == "urn:schemas-microsoft-com:office:office"sv) return Ns::VmlOffice;
    if (uri == "urn:schemas-microsoft-com:office:powerpoint"sv) return Ns::VmlPowerPoint;
    return Ns::Other;
}

bool IsUnderstood(std::string_view uri) {
    const Ns ns = Classify(uri);
    return (ns != Ns::Other && !IsVml(ns)) || uri.starts_with("http://schemas.microsoft.com/office/"sv) ||
           uri.starts_with("http://schemas.openxmlformats.org/"sv) ||
           uri.starts_with("http://purl.oclc.org/ooxml/"sv);
}

}  // namespace tallyquill
