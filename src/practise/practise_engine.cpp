#include "practise/practise_engine.h"

PractiseEngine g_practise;
