// Builds small presentation packages (.pptx) in memory, so that tests can
// state the exact markup a rule is about.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tallyquill::test_support {

// A zip archive holding `parts` (name -> content), as bytes.
std::string ZipBytes(const std::map<std::string, std::string>& parts);

class PackageBuilder {
public:
    // Use the Strict namespaces instead of the Transitional ones.
    PackageBuilder& Strict();
    // Appends a slide whose shape tree holds `shapesXml`. The slide is stored
    // as `partName` (default "ppt/slides/slideN.xml", N counting from 1).
    PackageBuilder& AddSlide(const std::string& shapesXml, const std::string& partName = {});
    // Adds or replaces any part, after the generated ones.
    PackageBuilder& SetPart(const std::string& name, const std::string& content);
    PackageBuilder& RemovePart(const std::string& name);

    std::map<std::string, std::string> Parts() const;
    std::string Build() const;

private:
    bool strict_ = false;
    std::vector<std::string> slideShapes_;
    std::vector<std::string> slideParts_;
    std::map<std::string, std::string> overrides_;
    std::vector<std::string> removed_;
};

// Markup for one p:sp whose text body holds the given paragraphs; each
// paragraph's content is a:r/a:br/a:fld markup (see TextRun).
std::string TextShape(const std::vector<std::string>& paragraphs);
// An a:r holding `text` (escaped for XML).
std::string TextRun(const std::string& text);
// A p:graphicFrame holding an a:tbl; rows of cells, each cell's paragraphs
// given as plain texts separated by "\r". Empty cell text gives a cell with
// one empty paragraph.
std::string TableFrame(const std::vector<std::vector<std::string>>& rows);

}  // namespace tallyquill::test_support
