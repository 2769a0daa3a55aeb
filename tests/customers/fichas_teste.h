#pragma once
// The tab tests' station: a folder of its own with an embedded server database holding only the
// tab tables, tabs on (the pre-sale options written and read), this till PDV 3, and plain
// statements to make and check rows.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "support/bancos_servidor_teste.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "data/schema/esquema.h"
#include "data/transacao.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

class FichasTeste : public ::testing::Test {
protected:
    // One station and database for the suite; each test starts from empty tab tables.
    static void SetUpTestSuite() {
        estacao_ = new EstacaoTemporaria;
        EstadoMain& e = frmMain();
        e.definaPastas(estacao_->pasta());
        QDir().mkpath(e.PastaDados);
        e.BancoServer = ConfigBancoDados();
        e.BancoServer.Path = pastaServidor();
        QDir().mkpath(pastaServidor());
        Conexao c;
        c.BancoDados = pastaServidor() + "PEMUPDV_SERVER.FDB";
        c.EscritaSincrona = false;  // a test database: no wait for the disk at each commit
        ASSERT_TRUE(c.crieBanco()) << c.erro().texto().toStdString();
        c.desconecte();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            // The registry too: a tab's opening holds its number with a registry row.
            if (p.banco == BancoEsquema::Servidor &&
                ((p.rotina.isEmpty() && p.numero >= 11 && p.numero <= 14) || p.rotina == u"AtualizeTabelaRegs"))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete estacao_;
        estacao_ = nullptr;
    }
    void SetUp() override {
        EstadoMain& e = frmMain();
        e.definaPastas(estacao_->pasta());
        e.NumeroPDV = 3;
        for (const QString& arquivo : QDir(e.PastaDados).entryList({"*.CTL"}, QDir::Files)) QFile::remove(e.PastaDados + arquivo);
        QFile::remove(e.PastaPrograma + "CONFIRMAR_COMANDA_TELA_VENDAS.OFF");
        if (!BD().FB_ConexaoSERVERAtivada()) ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const char* tabela : {"DOCAUX_ITENS", "DOCAUX_MAIN", "DOCAUX_MAIN_TIMEOUT"})
            ASSERT_NO_FATAL_FAILURE(rode(QStringLiteral("delete from %1").arg(QString::fromLatin1(tabela))));
        ASSERT_TRUE(GraveOpcoesPreVenda({"T", "F", "F", "CANC.PV=77", "CANC.ITEM=78"}));
        ASSERT_TRUE(CarregueOpcoesPreVenda());
        ASSERT_TRUE(frmMain().BDServerConectado);
    }
    void TearDown() override {
        opcoesPreVenda() = OpcoesPreVenda();
        frmMain().NumeroPDV = 1;
    }
    static QString pastaServidor() { return estacao_->pasta() + "SERVIDOR/"; }
    static EstacaoTemporaria& estacao() { return *estacao_; }

    static void rode(const QString& sql) { RodeNoServidorTeste(sql); }
    // Rows of a query, fields joined by "|".
    static QStringList linhas(const QString& sql) { return LinhasDoServidorTeste(sql); }
    // A tab header as the other modules write it.
    static void cabecalho(int64_t chave, const QString& identificacao, int status = 0, int bloqueado = 0,
                          const QString& total = "0", int pessoas = 1, qint64 abertura = 1000) {
        rode(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, BLOQUEADO_PDV, IDENTIFICACAO, STATUS, DAV_DESTINO, "
                            "CHECKSUM, VALOR_TOTAL, FOOD_QDE_PESSOAS, DATAHORA_ABERTURA) values (%1, '0', %2, '%3', %4, 0, 0, %5, %6, %7)")
                 .arg(chave).arg(bloqueado).arg(identificacao).arg(status).arg(total).arg(pessoas).arg(abertura));
    }
    static void item(int64_t chave, int numero, const QString& valor, const QString& status = "0", int tipo = 0,
                     const QString& quantidade = "1", const QString& preco = "", const QString& desconto = "0") {
        rode(QStringLiteral("insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, TIPO_ITEM, CODIGO_BARRAS, "
                            "DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, DESCACRES_ITEM, VALOR_ITEM, CODIGO_ABASTECIMENTO, "
                            "ENCERRANTE_FINAL, CHECKSUM, ID_PEDIDO_PRODUTO) values (%1, '0', %2, '%3', %4, %5, 'ITEM %2', %6, "
                            "%7, %8, %9, 0, 0, 0, %10)")
                 .arg(chave).arg(numero).arg(status).arg(tipo).arg(7890000000000 + numero)
                 .arg(preco.isEmpty() ? valor : preco).arg(quantidade).arg(desconto).arg(valor)
                 .arg(chave * 100 + numero));
    }

    // The next timed dialog gets the answer; its text goes to dialogos.
    void espereDialogo(int resposta = mrOk) {
        operador.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), [this, resposta](QDialog& d) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            dialogos << dialogo.logica().mensagem();
            dialogo.logica().responda(resposta);
            return resposta;
        });
    }

    OperadorRoteirizado operador;
    QStringList dialogos;

private:
    static inline EstacaoTemporaria* estacao_ = nullptr;
};
