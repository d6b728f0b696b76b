set gv_sun_perc 100
set gv_fog_perc 25
set gv_rain_perc 50
set gv_rain_fog_perc 25
