// What the readers of slide markup share: the namespaces of Office Open XML
// and the values of the markup that decide what text a slide shows.
// Prefixes are the writer's choice, so names are matched by the namespace
// their prefix is bound to, for both the Transitional and the Strict flavour
// of each namespace.
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

namespace tallyquill {

enum class Ns {
    Other,
    Presentation,
    Drawing,
    Relationships,
    MarkupCompatibility,
    Chart,
    Diagram,
    DiagramDrawing,  // Office's drawing of a diagram
    ModernComments,  // Office's threaded comments
    Compatibility,   // DrawingML's frames for shapes kept as VML
    VmlOffice,       // Office's extensions of VML (o:)
    VmlPowerPoint,   // PowerPoint's extensions of VML (p: in a VML drawing)
};

// The namespace named by `uri`.
Ns Classify(std::string_view uri);

inline bool IsVml(Ns ns) {
    return ns == Ns::VmlOffice || ns == Ns::VmlPowerPoint;
}

// Namespaces whose markup PowerPoint renders: the standard ones and Office's
// own extensions (p14, a14, p15 ...). A markup-compatibility choice that
// requires anything else is skipped, as PowerPoint would.
bool IsUnderstood(std::string_view uri);

// True when every prefix of a list separated by white space (a
// markup-compatibility choice's Requires) names a namespace that is
// understood; uriOf(prefix) gives the URI a prefix is bound to, if any.
template <typename UriOf>
bool AllUnderstood(std::string_view prefixes, UriOf&& uriOf) {
    constexpr std::string_view kWhiteSpace = " \t\r\n";
    for (std::size_t start = prefixes.find_first_not_of(kWhiteSpace); start != std::string_view::npos;) {
        const std::size_t end = std::min(prefixes.find_first_of(kWhiteSpace, start), prefixes.size());
        const std::optional<std::string_view> uri = uriOf(prefixes.substr(start, end - start));
        if (!uri || !IsUnderstood(*uri)) return false;
        start = prefixes.find_first_not_of(kWhiteSpace, end);
    }
    return true;
}

// A shape drawn as a line has no text frame, whatever markup it carries: the
// line presets (a:prstGeom's prst) and the straight connector.
inline bool IsLinePreset(std::string_view preset) {
    return preset == "line" || preset == "lineInv" || preset == "straightConnector1";
}

// The type of a field (a:fld) that shows the number of the slide it is on,
// whatever number its writer stored (LibreOffice stores "<number>").
inline constexpr std::string_view kSlideNumberField = "slidenum";

}  // namespace tallyquill
