#include "qls_pipeline.h"
