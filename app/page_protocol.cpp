#include "app/page_protocol.h"

unsigned char* g_pCfgImage = nullptr;
int g_nCfgSize = 0;
unsigned char g_ucModifiedWidth[4096] = {};
bool g_blEditEnabled = false;
alignas(4) unsigned char ep[512] = {};
alignas(4) unsigned char ep_old[512] = {};
