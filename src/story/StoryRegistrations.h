#pragma once
// What the story folder puts in place at start-up: its screens in the
// screen registry. Called once from the start-up file, after the shell's.
namespace quorvane {

void registerStory();

} // namespace quorvane
