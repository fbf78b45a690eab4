#pragma once

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// The main() of a benchmark whose code waits for child processes or uses
// other parts of Qt that want an application object, but no window.
inline int RunCoreBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
