// The start of a shift's closing from the pending-fuelings list (Ctrl+F11), its cancellation by
// any station, and the pending payments of automatically issued coupons: confirmed from the list
// under the automatic-emission filter, cleared by the register's closing.
#include "abastecimentos_teste.h"

#include "cash/fechamento/conferencia_encerrantes.h"
#include "cash/fechamento/encerrantes_esperados.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "data/records/layouts_afericao.h"
#include "data/records/registros_ordenados.h"
#include "data/schema/bdversion.h"

#include <QFile>

#include <vector>

namespace {

class FechamentoTurnoTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelaCaixaEmFechamento") && p.banco == BancoEsquema::Servidor)
                TBDVersion::RodePasso(p);
        configFechamento().MaximoAbastecimentosPendentesFechamento = 5;
        turno_ = abraTurno();
        ASSERT_GT(turno_, 0);
        TurnoVenda t;
        t.Chave = turno_;
        t.Caixa = 1;
        t.Bicos = QStringLiteral("[1][2][3]");
        abraTela(t);
        // The emptied code field brings the nozzle panel forward.
        servicosVendas().PainelAbastecimentos = [this](int32_t) { ++paineis_; };
    }
    void TearDown() override {
        configFechamento() = ConfigFechamento();
        AbastecimentosTeste::TearDown();
    }
    QString marca() {
        Valor quando;
        QString maquina;
        const int32_t id = LeiaCaixaEmFechamento(turno_, &quando, &maquina);
        return id > 0 ? QString::number(id) + '|' + maquina : QString();
    }
    static QString pergunta(const QString& descricao) {
        QString p = QString::fromUtf8(
            "Ao iniciar o fechamento do turno, NÃO será permitido o registro de abastecimentos realizados a partir "
            "deste momento. \rEstas pendências serão automaticamente transferidas para o próximo turno.\r\r");
        if (!descricao.isEmpty())
            p += QString::fromUtf8("O último abastecimento pertencente a este turno será: \r") + descricao + "\r\r";
        return p + "Deseja REALMENTE iniciar o fechamento do turno?";
    }
    int32_t turno_ = 0;
    int paineis_ = 0;
};

}  // namespace

// Without pending fuelings allowed at a closing, only the setting is explained. Otherwise the
// closing starts at the row under the cursor, named in the question; on an empty list at the last
// fueling recorded. Answering no starts nothing.
TEST_F(FechamentoTurnoTest, TheClosingStartsAtTheChosenFueling) {
    configFechamento().MaximoAbastecimentosPendentesFechamento = 0;
    abraPainel();
    espereDialogo("PROCESSO DE FECHAMENTO DO TURNO",
                  QString::fromUtf8("ATENÇÃO\r\rPara que o recurso de INÍCIO DO FECHAMENTO DO CAIXA funcione, é "
                                    "necessário configurar o sistema para permitir que o fechamento de caixa seja "
                                    "realizado com abastecimentos PENDENTES. Esta configuração é definida dentro da "
                                    "sessão de automação das bombas no config do PEMUPDV."));
    lista->pressione(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(marca(), "");

    configFechamento().MaximoAbastecimentosPendentesFechamento = 5;
    espereMensagem(pergunta({}), mrNo);
    lista->pressione(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(marca(), "");

    abasteca("01", "10,000");
    const int32_t ultimo = abasteca("03", "2,000", "5,000");
    espereMensagem(pergunta({}), mrYes);
    espereDialogo("FECHAMENTO DO TURNO INICIADO", "\r\rProcesso de fechamento do TURNO inicializado com sucesso!");
    lista->pressione(Qt::Key_F11, Qt::ControlModifier);  // the panel was not refreshed: the list is empty
    EXPECT_EQ(marca(), QString::number(ultimo) + '|' + frmMain().NomeMaquina);
    EXPECT_EQ(painel->UltimoAbastecimentoTurno, ultimo);
    EXPECT_EQ(paineis_, 1);

    // Ctrl+F11 again offers to cancel, naming this station and the moment.
    espereMensagem(QString::fromUtf8("O fechamento deste turno foi iniciado às \"") +
                       SegundosToDataHora(ReturnSegundosAgora()) + "\" no PDV \"" + frmMain().NomeMaquina +
                       "\". \r\rDeseja cancelar o processo de fechamento do turno?",
                   mrYes);
    espereDialogo("PROCESSO DE FECHAMENTO DO TURNO CANCELADO", "Processo de fechamento do TURNO foi cancelado!");
    lista->pressione(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(marca(), "");
    EXPECT_EQ(painel->UltimoAbastecimentoTurno, 0);

    refresque();
    const int32_t primeiro = lista->linhas[0].indexfield();
    lista->linhaAtual = 0;
    const LinhaAbastecimento& l = lista->linhas[0];
    espereMensagem(pergunta("BICO " + l.colunas[ColunaAbast::Bico] + ", R$ " + l.colunas[ColunaAbast::Valor] + " (" +
                            l.colunas[ColunaAbast::Volume] + "L/m3) DE " + l.colunas[ColunaAbast::HoraDia] + "."),
                   mrYes);
    espereDialogo("FECHAMENTO DO TURNO INICIADO", "\r\rProcesso de fechamento do TURNO inicializado com sucesso!");
    lista->pressione(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(marca(), QString::number(primeiro) + '|' + frmMain().NomeMaquina);
}

// A closing another station started: writing the mark offers to interrupt it instead, and writing
// it twice keeps one row with the second fueling.
TEST_F(FechamentoTurnoTest, AnotherStationsClosingIsOfferedForCancellation) {
    sqlServidor({QStringLiteral("INSERT INTO CAIXA_EM_FECHTO (COD_CAIXA, INDEXFIELD_ABAST, DATAHORA, MAQUINA) VALUES "
                                "(%1, 7, 0, 'CAIXA-2')")
                     .arg(turno_)});
    abraPainel();
    espereMensagem(QString::fromUtf8("O processo de fechamento deste turno JÁ foi iniciado pelo PDV \"CAIXA-2\" em \"") +
                       SegundosToDataHora(Valor()) + "\".\r\rDeseja CANCELAR o processo de fechamento?",
                   mrNo);
    EXPECT_EQ(lista->InicieFechamentoTurno(turno_, 9), 0);
    EXPECT_EQ(marca(), "7|CAIXA-2");
    espereMensagem(QString::fromUtf8("O processo de fechamento deste turno JÁ foi iniciado pelo PDV \"CAIXA-2\" em \"") +
                       SegundosToDataHora(Valor()) + "\".\r\rDeseja CANCELAR o processo de fechamento?",
                   mrYes);
    espereMensagem("Processo de fechamento do turno INTERROMPIDO!");
    EXPECT_EQ(lista->InicieFechamentoTurno(turno_, 9), 0);
    EXPECT_EQ(marca(), "");

    ASSERT_TRUE(GraveCaixaEmFechamento(turno_, 11));
    ASSERT_TRUE(GraveCaixaEmFechamento(turno_, 12));
    EXPECT_EQ(ValorNoBanco(pastaServidor() + "PEMUPDV_SERVER.FDB",
                           QStringLiteral("select count(*) from CAIXA_EM_FECHTO where COD_CAIXA = %1").arg(turno_)),
              "1");
    EXPECT_EQ(AbastecimentoCaixaEmFechamento(turno_), 12);
}

// A mark that cannot be read is never taken for none: the start of the closing says so and
// writes nothing over another station's mark.
TEST_F(FechamentoTurnoTest, AMarkThatCannotBeReadStopsTheStartOfTheClosing) {
    sqlServidor({QStringLiteral("INSERT INTO CAIXA_EM_FECHTO (COD_CAIXA, INDEXFIELD_ABAST, DATAHORA, MAQUINA) VALUES "
                                "(%1, 7, 0, 'CAIXA-2')")
                     .arg(turno_),
                 QStringLiteral("ALTER TABLE CAIXA_EM_FECHTO ADD ILEGIVEL COMPUTED BY (1/0)")});
    abraPainel();
    espereMensagem("Erro SQL ao consultar processo de fechamento do caixa!");
    EXPECT_EQ(lista->InicieFechamentoTurno(turno_, 9), 0);
    sqlServidor({QStringLiteral("ALTER TABLE CAIXA_EM_FECHTO DROP ILEGIVEL")});
    EXPECT_EQ(marca(), "7|CAIXA-2");
}

// Under the automatic-emission filter, "selling" the selection confirms its receipts at this
// register only; the filter then goes back to all. The register's closing clears what is left.
TEST_F(FechamentoTurnoTest, PendingPaymentsAreConfirmedHereAndClearedByTheClosing) {
    const int32_t a = abasteca("01", "10,000"), b = abasteca("02", "10,000"), c = abasteca("03", "10,000");
    execute({QStringLiteral("update ABASTECIMENTOS set PGTO_PEND_CAIXA = %1 where INDEXFIELD in (%2, %3)")
                 .arg(turno_)
                 .arg(a)
                 .arg(b),
             QStringLiteral("update ABASTECIMENTOS set PGTO_PEND_CAIXA = %1 where INDEXFIELD = %2").arg(turno_ + 1).arg(c)});
    abraPainel();
    refresque();
    for (LinhaAbastecimento& l : lista->linhas) l.selecionada = l.indexfield() > 0;
    painel->ModoFiltro = 3;
    espereMensagem("Os comprovantes de pagamento dos 3 registros selecionados foram recebidos?", mrYes);
    EXPECT_FALSE(lista->VendaAbastecimentosSelecionados());
    EXPECT_EQ(coluna("PGTO_PEND_CAIXA", a), "0");
    EXPECT_EQ(coluna("PGTO_PEND_CAIXA", b), "0");
    EXPECT_EQ(coluna("PGTO_PEND_CAIXA", c), QString::number(turno_ + 1));
    EXPECT_EQ(painel->ModoFiltro, 0);
    EXPECT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());

    // One row: the singular question; none: no question, the filter back to all all the same.
    refresque();
    for (LinhaAbastecimento& l : lista->linhas) l.selecionada = l.indexfield() == c;
    painel->ModoFiltro = 3;
    espereMensagem("O comprovante de pagamento do registro selecionado foi recebido?", mrNo);
    lista->ConfirmeRecebimentosSelecionados();
    for (LinhaAbastecimento& l : lista->linhas) l.selecionada = false;
    painel->ModoFiltro = 3;
    lista->ConfirmeRecebimentosSelecionados();
    EXPECT_EQ(painel->ModoFiltro, 0);
    EXPECT_EQ(coluna("PGTO_PEND_CAIXA", c), QString::number(turno_ + 1));

    // The closing of register 120 clears its marks and those of 110 or less; with the pump reading
    // off nothing changes.
    struct Caso {
        int32_t marca;
        const char* depois;
    };
    const Caso casos[] = {{120, "0"}, {110, "0"}, {3, "0"}, {111, "111"}, {119, "119"}, {121, "121"}};
    QList<int32_t> ids;
    for (const Caso& c : casos) {
        ids << abasteca("01", "1,000");
        execute({QStringLiteral("update ABASTECIMENTOS set PGTO_PEND_CAIXA = %1 where INDEXFIELD = %2")
                     .arg(c.marca)
                     .arg(ids.last())});
    }
    frmMain().Config.LeituraBombasAtiva = false;
    LimpePagamentosPendentesCaixa(120);
    EXPECT_EQ(coluna("PGTO_PEND_CAIXA", ids[0]), "120");
    frmMain().Config.LeituraBombasAtiva = true;
    LimpePagamentosPendentesCaixa(120);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(coluna("PGTO_PEND_CAIXA", ids[i]), QLatin1String(casos[i].depois)) << casos[i].marca;
}

// The fuelings still to sell that hold the closing: those of the shift's opening day or before,
// not those of later days nor those already settled. A shift not found counts none.
TEST_F(FechamentoTurnoTest, PendingFuelingsUpToTheShiftsDayAreCounted) {
    const int32_t dia = DataToDiaSerial(QStringLiteral("15/03/2024"));
    struct Caso {
        int32_t dia;
        const char* deleted;
        bool conta;
    };
    const Caso casos[] = {{dia, "F", true},      {dia - 3, "F", true}, {dia + 1, "F", false},
                          {dia + 20, "F", false}, {dia, "T", false},    {dia - 1, "T", false}};
    EXPECT_EQ(QtdeAbastecimentosPendentesTurno(turno_), 0);
    int esperado = 0;
    for (const Caso& c : casos) {
        const int32_t id = abasteca("01", "1,000");
        execute({QStringLiteral("update ABASTECIMENTOS set DATA = %1, DELETED = '%2' where INDEXFIELD = %3")
                     .arg(c.dia)
                     .arg(QLatin1String(c.deleted))
                     .arg(id)});
        esperado += c.conta ? 1 : 0;
        EXPECT_EQ(QtdeAbastecimentosPendentesTurno(turno_), esperado) << c.dia - dia << ' ' << c.deleted;
    }
    EXPECT_EQ(QtdeAbastecimentosPendentesTurno(turno_ + 1000), 0);
}

// The calibrations whose fuelings the automation settled since the shift's opening (six o'clock),
// summed per nozzle back-office code in the order the walk back from the file's end meets them.
// The walk ends at a calibration registered before the opening day, at a settlement before it,
// or at once when the last calibration's fueling is not settled; one not settled further back
// neither counts nor moves the date read.
TEST_F(FechamentoTurnoTest, CalibrationsSettledSinceTheOpeningAreSummedPerNozzle) {
    const int32_t dia = DataToDiaSerial(QStringLiteral("15/03/2024"));
    constexpr int Pendente = -1;  // the fueling is still to sell
    struct Afericao {
        int32_t bico;
        const char* litros;
        int registro, baixa;  // days after the opening
        int hora;             // of the settlement, in minutes
    };
    struct Caso {
        const char* nome;
        std::vector<Afericao> afericoes;  // in the file's order
        const char* bicos;
        const char* volumes;
    };
    const Caso casos[] = {
        {"settled since the opening",
         {{11, "10", 0, 0, 420}, {12, "5", 0, 1, 60}, {11, "2,5", 0, 0, 360}},
         "11|12",
         "12,500|5,000"},
        {"settled on the opening day before the opening", {{11, "10", 0, 0, 420}, {12, "5", 0, 0, 359}}, "11", "10,000"},
        {"settled the day before", {{11, "10", 0, 0, 420}, {12, "3", 0, -1, 1380}, {13, "4", 0, 0, 480}}, "13", "4,000"},
        {"registered the day before", {{11, "10", 0, 0, 420}, {12, "3", -1, 0, 540}, {13, "4", 0, 0, 480}}, "13", "4,000"},
        {"a pending fueling between",
         {{11, "10", 0, 0, 420}, {12, "3", 0, 0, Pendente}, {13, "4", 0, 0, 480}},
         "13|11",
         "4,000|10,000"},
        {"the last fueling pending", {{11, "10", 0, 0, 420}, {12, "3", 0, 0, Pendente}}, "", ""},
    };
    const QString arquivo = caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        execute({QStringLiteral("delete from ABASTECIMENTOS")});
        QFile::remove(arquivo);
        for (size_t i = 0; i < c.afericoes.size(); ++i) {
            const Afericao& a = c.afericoes[i];
            const int32_t id = abasteca("01", "1,000");
            const QString baixa = a.hora == Pendente ? QStringLiteral("DELETED = 'F'")
                                                     : QStringLiteral("DELETED = 'T', DATA_BAIXA = %1, HORA_BAIXA = %2")
                                                           .arg(dia + a.baixa)
                                                           .arg(a.hora);
            execute({QStringLiteral("update ABASTECIMENTOS set %1, CHAVE_ABASTECIMENTO = %2 where INDEXFIELD = %3")
                         .arg(baixa)
                         .arg(500000 + id)
                         .arg(id)});
            RegAfericao r;
            r.grave<"COD_CAIXA">(turno_ + int32_t(i));  // the shift's own and later ones alike
            r.grave<"BICO_CODPEMU">(a.bico);
            r.grave<"VOLUME">(TextoToValor3Dec(QString::fromLatin1(a.litros)));
            r.grave<"DATA_REGISTRO">(dia + a.registro);
            r.grave<"CHAVE_ABASTECIMENTO">(Valor::deInteiro(500000 + id));
            ASSERT_EQ(GraveRegistroOrdenado(arquivo, r, true), 0);
        }
        QStringList bicos{QStringLiteral("velho")}, volumes{QStringLiteral("velho")};
        EXPECT_EQ(ListeAfericoesBaixadasAutomacao(turno_, bicos, volumes), *c.bicos != 0);
        EXPECT_EQ(bicos.join('|'), QLatin1String(c.bicos));
        EXPECT_EQ(volumes.join('|'), QLatin1String(c.volumes));
    }
}
