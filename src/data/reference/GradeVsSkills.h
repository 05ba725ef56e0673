#pragma once
// The skills taught in each grade, as the reference data's grade-skill links
// give them: a grade's code to its Skill rows (each once, by ascending
// entityId). Built by the reference-data importer and handed by the version
// migrations to the skill-summary rules, which switch summaries on by grade.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class Skill;

using GradeVsSkills = std::map<std::string, std::vector<std::shared_ptr<Skill>>>;

} // namespace quorvane
