/*
 * Maps namespace URIs to Ns by exact match against a table that lists both Transitional and Strict
 * URIs. It also decides which namespaces count as understood when a markup-compatibility choice is
 * picked. Classify scans the table in order and returns Other for any URI it does not list.
 * IsUnderstood accepts any classified namespace that is not VML, and any URI under the three
 * standard prefixes.
 */
#include "extract/ooxml_markup.h"

#include <utility>

namespace tallyquill {

using namespace std::string_view_literals;

// Each namespace by its URI: the Transitional one first, then the Strict
// one where it has its own.
constexpr std::pair<std::string_view, Ns> kNamespaces[] = {
    {"http://schemas.openxmlformats.org/presentationml/2006/main", Ns::Presentation},
    {"http://purl.oclc.org/ooxml/presentationml/main", Ns::Presentation},
    {"http://schemas.openxmlformats.org/drawingml/2006/main", Ns::Drawing},
    {"http://purl.oclc.org/ooxml/drawingml/main", Ns::Drawing},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships", Ns::Relationships},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", Ns::Relationships},
    {"http://schemas.openxmlformats.org/markup-compatibility/2006", Ns::MarkupCompatibility},
    {"http://schemas.openxmlformats.org/drawingml/2006/chart", Ns::Chart},
    {"http://purl.oclc.org/ooxml/drawingml/chart", Ns::Chart},
    {"http://schemas.openxmlformats.org/drawingml/2006/diagram", Ns::Diagram},
    {"http://purl.oclc.org/ooxml/drawingml/diagram", Ns::Diagram},
    {"http://schemas.microsoft.com/office/drawing/2008/diagram", Ns::DiagramDrawing},
    {"http://schemas.microsoft.com/office/powerpoint/2018/8/main", Ns::ModernComments},
    {"http://schemas.openxmlformats.org/drawingml/2006/compatibility", Ns::Compatibility},
    {"urn:schemas-microsoft-com:office:office", Ns::VmlOffice},
    {"urn:schemas-microsoft-com:office:powerpoint", Ns::VmlPowerPoint},
};

Ns Classify(std::string_view uri) {
    for (const auto& [name, ns] : kNamespaces) {
        // The comparison is exact and case-sensitive, so a URI that differs by a trailing slash is
        // Other.
        if (uri == name) return ns;
    }
    return Ns::Other;
}

bool IsUnderstood(std::string_view uri) {
    const Ns ns = Classify(uri);
    return (ns != Ns::Other && !IsVml(ns)) || uri.starts_with("http://schemas.microsoft.com/office/"sv) ||
           uri.starts_with("http://schemas.openxmlformats.org/"sv) ||
           uri.starts_with("http://purl.oclc.org/ooxml/"sv);
}

}  // namespace tallyquill
