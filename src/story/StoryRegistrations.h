#pragma once
// What the story folder puts in place at start-up: its screens in the
// screen registry and the coach tips' executors by their type names. Called
// once from the start-up file, after the shell's.
namespace quorvane {

void registerStory();
// The eleven tip executors only (registerStory does this too); tests call it.
void registerTipExecutors();

} // namespace quorvane
