#include "gameplay/head_shoot_points_count_animation.h"
