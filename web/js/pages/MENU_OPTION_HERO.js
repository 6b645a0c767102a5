// A configuration page: built from the table the server sends with it.
import { configPageModule } from '../config_page.js';

export const { open, close } = configPageModule();
