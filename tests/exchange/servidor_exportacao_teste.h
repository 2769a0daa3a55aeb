#pragma once
// The imports that write the server database: a demo station whose local and server databases
// have the whole schema, an export folder beside it, the clock fixed and an operator scripted.
#include "common/relogio.h"
#include "data/estacao_bd.h"
#include "data/schema/bdversion.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "support/operador_roteirizado.h"

#include <QDir>

class EstacaoServidorExportacao : public EstacaoBD {
protected:
    EstacaoServidorExportacao() : relogio_(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))) { instaleRelogio(&relogio_); }
    ~EstacaoServidorExportacao() override { instaleRelogio(nullptr); }
    void SetUp() override {
        EstacaoBD::SetUp();
        cadastros() = CachesCadastros();
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        ASSERT_TRUE(BD().FB_IniciarBancoLocal() && BD().FB_IniciarBancoSERVER() && TBDVersion::AtualizarEstruturaBD());
        pasta = estacao.pasta() + "EXPORTACAO/";
        QDir().mkpath(pasta);
    }
    void TearDown() override {
        cadastros() = CachesCadastros();
        EstacaoBD::TearDown();
    }
    void servidor(const QStringList& comandos) { rode(pastaServidor() + "PEMUPDV_SERVER.FDB", comandos); }

    RelogioFixo relogio_;
    QString pasta;
    OperadorRoteirizado operador;
};
