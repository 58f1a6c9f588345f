// The benchmarks, registered in the order they must run: the module's server remembers when it last
// built a state line, so the runs on the system clock come first, then those on the test clock,
// which starts an hour ahead of the system clock, then the page's, five hours ahead.
#pragma once

void RegisterRemoteBenchmarks();
void RegisterStageBenchmarks();
void RegisterCountInBenchmark();
void RegisterPageBenchmarks();

// Unloads the stage the tick, pass and state-line benchmarks share.
void DropStage();
