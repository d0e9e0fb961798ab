/* The utility's version and maker, in one place: the program's version resource, the version page and the
   installer (its uninstall entry) all read them from here. Plain defines, for the resource compiler and the
   installer's script too. */
#ifndef WLAN_RESOURCES_PRODUCT_VERSION_H
#define WLAN_RESOURCES_PRODUCT_VERSION_H

#define WLAN_VERSION_MAJOR 3
#define WLAN_VERSION_MINOR 0
#define WLAN_VERSION_PATCH 0
#define WLAN_VERSION_BUILD 12
#define WLAN_VERSION_TEXT "3.0.0.12"
#define WLAN_PUBLISHER "Ostrel"

#endif
