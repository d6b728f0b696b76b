set gv_sun_perc 100
