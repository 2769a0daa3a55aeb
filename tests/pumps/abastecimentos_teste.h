#pragma once
// A demonstration till ready to sell (the sales tests' fixture) with the pump automation on:
// an embedded automation database made and filled by the simulated automation module, the
// nozzle panel and its pending-fuelings list created as the sales screen creates them.
#include "data/automacao/simulador_automacao.h"
#include "data/bdaut.h"
#include "data/registros_teste.h"
#include "pumps/cache_bicos.h"
#include "pumps/lista_abastecimentos.h"
#include "pumps/painel_bicos.h"
#include "pumps/venda_abastecimentos.h"
#include "registry/nozzles/bicos.h"
#include "sales/venda_teste.h"

#include <memory>

class AbastecimentosTeste : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        if (HasFatalFailure()) return;
        EstadoMain& e = frmMain();
        e.BancoAut.Path = pastaAutomacao();
        e.Config.LeituraBombasAtiva = true;
        banco = pastaAutomacao() + "/AUTOMACAO/DATA/PEMUDB_AUT.FDB";
        ASSERT_TRUE(simulador.abra(banco, "SYSDBA", {})) << simulador.erro().toStdString();
        ASSERT_TRUE(BD().FB_IniciarBancoAUT(false));
        TBDAut::instancia().Aguarde = [](int) {};
        cacheBicos().BICOS_CarregueListas();
        CarregueAbastecimentosVendidos();  // none in this station's coupons
    }
    void TearDown() override {
        lista.reset();
        painel.reset();
        TBDAut::libere();
        frmMain().Config.LeituraBombasAtiva = false;
        VendaTeste::TearDown();
    }

    // The panel and its list, shown; the list keeps the operator's focus out of the way.
    void abraPainel() {
        painel = std::make_unique<PainelBicos>();
        lista = std::make_unique<ListaAbastecimentos>();
        painel->lista = lista.get();
        painel->FormShow();
    }
    // The folder of the automation database (another station's when tills share it).
    virtual QString pastaAutomacao() const { return estacao.pasta() + "QEVO"; }
    void refresque() {
        painel->SoliciteRecarga();
        painel->FB_RefreshInfo();
        painel->AtualizeListaAbastecimentos(true);
    }
    int32_t abasteca(const char* bico, const char* litros, const char* ppl = "5,799", int32_t vendedor = 0) {
        const int32_t id = simulador.abasteca({QString::fromLatin1(bico), TextoToValor3Dec(QString::fromLatin1(litros)),
                                               TextoToValor3Dec(QString::fromLatin1(ppl)), vendedor});
        EXPECT_GT(id, 0) << simulador.erro().toStdString();
        return id;
    }
    void execute(const QStringList& comandos) { rode(banco, comandos); }
    QString valor(const QString& sql) { return ValorNoBanco(banco, sql); }
    QString coluna(const char* nome, int id) {
        return valor(QStringLiteral("select cast(%1 as varchar(30)) from ABASTECIMENTOS where INDEXFIELD = %2")
                         .arg(QLatin1String(nome))
                         .arg(id));
    }
    // The grid's rows as "nozzle|volume|value|indexfield".
    QStringList linhas() const {
        QStringList r;
        for (const LinhaAbastecimento& l : lista->linhas)
            if (l.indexfield() > 0)
                r << QStringList{l.colunas[ColunaAbast::Bico], l.colunas[ColunaAbast::Volume], l.colunas[ColunaAbast::Valor],
                                 l.colunas[ColunaAbast::Indexfield]}
                         .join('|');
        return r;
    }
    int linhaDe(int32_t id) const {
        for (int i = 0; i < int(lista->linhas.size()); ++i)
            if (lista->linhas[size_t(i)].indexfield() == id) return i;
        return -1;
    }

    QString banco;
    SimuladorAutomacao simulador;
    std::unique_ptr<PainelBicos> painel;
    std::unique_ptr<ListaAbastecimentos> lista;
};
