#pragma once
// The initial data load ("Implantação inicial"): the station's master tables deleted and written
// anew from a complete export of the back office, each table by the data update's own importer
// over an empty table, so the records take the export's values and keys in its order. Every
// step's file is read and checked before the first deletion: a missing, cut or tampered file
// refuses the run with the station untouched. A run stopped anywhere and run again redoes every
// table from its export, so it ends as a run never stopped. The form is a thin view over this
// class; tests drive it without a screen.
//
// Besides the tables, the nozzles' several prices (PPBICO.PEMU) come in only while the setting of
// several prices per nozzle is on (a station without it loses its PPBICO.DAT), and a missing
// PPBICO.PEMU leaves the station's file as it was.
//
// Whatever the load's outcome, the share folder is then synchronised as between sales, but only
// from a package a whole manifest vouches for: ATUALIZA.CAD read before the load removes it, or
// the cloud package; a share folder with no whole manifest may hold a half-copied export.
#include "exchange/progresso_importacao.h"
#include "exchange/sincronia_exportacao.h"

#include <QString>
#include <QStringList>

#include <functional>

class ImplantacaoInicial : public ProgressoImportacao {
public:
    ImplantacaoInicial();
    // "Importação", with the date of the last run when there was one.
    QString titulo() const override;

    // "Iniciar Importação": the folder checked, its export copied to the temporary folder, then the
    // load from the copies; false when it was refused before anything was deleted.
    bool inicie() override;
    // The load from the folder given: the company, every file's check, then the tables, each
    // with its count in the step label and its line in the summary, then the record-size stamps.
    bool execute(const QString& origem);

    // The export files the run needs, each whole (and, in the .FIP form, every line passing its
    // check); the first that fails, with its message, in motivo.
    bool verifiqueArquivos(const QString& origem, QString& motivo) const;

    // The exchange-folder synchronisation run once the load ends; empty: the station's own.
    ExecucaoSincronia execucaoSincronia;
};

// The station already holds data: its customers, products or nozzles, or stored coupons.
bool EstacaoTemDados();
