/*
 * Picks the desktop achievement store directory from environment variables, taking the first that
 * is set and non-empty; for example, XDG_DATA_HOME=/d gives /d/exp/.
 */
#include "platform/store_root.h"

#include <cstdlib>

static std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string desktopStoreRoot()
{
    const char* store = std::getenv("VEXMOOR_STORE");
    if (store && *store)
        return withSlash(store);
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data)
        return withSlash(data) + "exp/";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return withSlash(home) + ".local/share/exp/";
    return "";
}
