#pragma once

#include <QStringList>

#include <cstdio>

// One function per verb: the verb's arguments in, the exit code out (0 done, 1 failed,
// 2 wrong arguments). Messages go to err.
int renderGcode(const QStringList &args, FILE *err);
int renderTextJob(const QStringList &args, FILE *err);
int optimizeJob(const QStringList &args, FILE *err);
int generatePattern(const QStringList &args, FILE *err);
int importDrawing(const QStringList &args, FILE *err);
