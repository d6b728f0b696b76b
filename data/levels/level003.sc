set gv_sun_perc 50
set gv_snow_perc 100
set gv_snow_fog_perc 50

set gv_sun_elevation -50.0
