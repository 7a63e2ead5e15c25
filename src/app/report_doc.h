#pragma once
// docs/report.md, written from the code that writes the report: the members of the report
// (JsonReport::Members) and every field, label and marker the components of each scene
// describe, with its kind and the component that writes it.
#include <string>

namespace pitfolk {

class ReportDoc {
 public:
  // Opens each scene headless on a scratch data folder under SCRATCH, lets it start, and
  // notes what its components report. False with a message when a scene does not open.
  static bool Generate(const std::string& scratch, std::string& markdown, std::string& error);
};

}  // namespace pitfolk
