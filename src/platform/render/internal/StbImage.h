#pragma once
// stb image read/write and truetype; the implementations come from Debian's libstb.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
