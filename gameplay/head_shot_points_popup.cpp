#include "gameplay/head_shot_points_popup.h"
