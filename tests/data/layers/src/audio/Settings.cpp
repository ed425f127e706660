// Sound reads no settings of its own: the volumes are handed to it.
#include "resources/InputStream.h"
#include "store/User.h"
