// The closing of a shift: the totals of a shift with sales of fuel and shop items, cash, card and
// cheque payments and a change cheque (on both roads of the entries), what a refused
// confirmation leaves, and the stations kept apart by the shift's flag and the lock file.
#include "cash/caixa_fixture.h"
#include "cash/fechamento_fixture.h"
#include "support/espera_teste.h"

#include "cash/fechamento/conferencia_encerrantes.h"
#include "cash/fechamento/contagem_estoque.h"
#include "cash/fechamento/planilhas_estoque.h"
#include "cash/fechamento/encerrantes_esperados.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "closing/alerta_diferenca_encerrante.h"
#include "closing/fechamento_caixa.h"
#include "cash/fechamento/registros_fechamento.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "closing/forms/frmvendas_fechamento_caixa.h"
#include "closing/forms/frmformaspgto_detalharvalor.h"
#include "closing/valores_detalhados.h"
#include "cash/lancamentos.h"
#include "common/arquivo_texto.h"
#include "common/atualizacao_dados.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "cash/bd_caixa.h"
#include "cash/config_caixa.h"
#include "cash/costuras_cash.h"
#include "common/mensagens.h"
#include "cash/lista_caixas.h"
#include "closing/relatorio/resumo_turno.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "data/records/layouts_afericao.h"
#include "data/records/layouts_cupom.h"
#include "partners/exports/exportacao_terceiros.h"
#include "data/records/layouts_produtos.h"
#include "cash/turnos.h"
#include "common/trava_rede.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "common/valores.h"
#include "data/regs_flags.h"
#include "data/automacao/simulador_automacao.h"
#include "data/bdaut.h"
#include "pumps/cache_bicos.h"
#include "data/schema/bdversion.h"
#include "data/schema/esquema.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "payment/frmconfirmacoes_fechamento.h"
#include "support/janelas.h"

#include <QCoreApplication>
#include <QPointer>
#include <QDateTime>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <QFile>
#include <QDir>
#include <QScrollBar>

#include "data/records/registros_ordenados.h"

#include <functional>
#include <semaphore>
#include <thread>
#include <tuple>

#include "common/codec.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include <atomic>

namespace {

using namespace FixtureFechamento;

class FechamentoTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        InstaleConfiguracao();
    }
    void TearDown() override {
        servicosFechamento() = ServicosFechamento();
        configFechamento() = ConfigFechamento();
        instaleGanchosFlags(nullptr);
        CaixaTest::TearDown();
    }
    // The declared amounts of the fixture, typed and saved (its question and message answered).
    void declareValores() {
        operador.conduza(TfrmFormasPgto_DetalharValor::NomeForma, DeclareValores).responda(mrYes).responda(mrOk);
    }
    // The confirmations of the amount in hand and of the final change, typed and confirmed.
    void confirmeValores() {
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeValorEmMaos, ConfirmeValor).responda(mrYes);
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeTrocoFinal, ConfirmeValor).responda(mrYes);
    }
    // Shift 1500's closing begun with its totalizers typed, every answer up to its last word
    // scripted: what is left is its OK. Null when it could not begin.
    std::unique_ptr<FechamentoCaixa> fechamentoAteOk() {
        declareValores();
        operador.responda(mrYes);
        confirmeValores();
        operador.responda(mrYes);
        std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(1500);
        if (!f) return f;
        DigiteEncerrantes(*f);
        operador.responda(mrOk);  // "Caixa ... FECHADO com sucesso!"
        return f;
    }
    // A customer account tab left open, with the tabs on.
    void abraFicha() {
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && (p.numero == 11 || p.numero == 13))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        opcoesPreVenda().Habilitada = true;
        ConsultaCaixa q;
        ASSERT_TRUE(q.crie());
        q.prepare(QStringLiteral("update or insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, "
                                 "CHECKSUM, VALOR_TOTAL) values (55, '0', '0031', 0, 0, 0, 5) matching (INDEXFIELD)"));
        ASSERT_TRUE(q.executeProtegido());
    }
    QString ultimaMensagem() const { return operador.pedidos().isEmpty() ? QString() : operador.pedidos().last().texto; }
    // The station's automation database with these nozzles' totalizers (address, litres), the
    // closing's first two nozzles at addresses 01 and 02; desligueAutomacao puts it all back.
    void ligueAutomacao(SimuladorAutomacao& simulador, std::initializer_list<std::pair<const char*, int>> encerrantes,
                        FechamentoCaixa& f) {
        EstadoMain& e = frmMain();
        e.BancoAut.Path = estacao.pasta() + "QEVO";
        ASSERT_TRUE(simulador.abra(e.BancoAut.Path + "/AUTOMACAO/DATA/PEMUDB_AUT.FDB", "SYSDBA", {}))
            << simulador.erro().toStdString();
        ASSERT_TRUE(BD().FB_IniciarBancoAUT(false));
        TBDAut::instancia().Aguarde = [](int) {};
        Transacao t(&simulador.conexao());
        Consulta q(&simulador.conexao(), &t);
        for (const auto& [bico, litros] : encerrantes) {
            q.definaSQL(QStringLiteral("UPDATE OR INSERT INTO POSICAO_BICO (BICO, ENCERRANTE, ENCERRANTE_LINHA) VALUES "
                                       "(:BICO, :E, :E) MATCHING (BICO)"));
            q.parametro(QStringLiteral("BICO"), QString::fromLatin1(bico));
            q.parametro(QStringLiteral("E"), Valor::deInteiro(litros));
            ASSERT_TRUE(q.execute()) << q.erro().texto().toStdString();
        }
        ASSERT_TRUE(t.confirme());
        cacheBicos().BicosNumero = {"1", "2"};
        cacheBicos().BicosHexa = {"01", "02"};
        f.Bicos[0].Hexa = "01";
        f.Bicos[1].Hexa = "02";
    }
    void desligueAutomacao() {
        EstadoMain& e = frmMain();
        cacheBicos() = CacheBicos();
        TBDAut::libere();
        e.BDAutConectado = false;
        e.BancoAut = ConfigBancoDados();
    }
    // The next timed dialog is answered Ok; its text is kept.
    void anoteDialogo(QString& texto) {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [&texto](QDialog& d) {
            texto = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    }
};

struct CasoTurno {
    const char* nome;
    int32_t turno;
    int copiados;  // entries read from the table
};

// The same shift on the two roads of its entries gives the same totals.
TEST_F(FechamentoTest, FechamentoDaOsTotaisDoTurnoNosDoisCaminhos) {
    for (const CasoTurno& caso : {CasoTurno{"tabela", 2000010, 9}, CasoTurno{"arquivo", 1500, 0}}) {
        SCOPED_TRACE(caso.nome);
        PrepareEstacao(estacao.pasta(), caso.turno);
        declareValores();
        operador.responda(mrYes);
        // The amount to hand over is the drawer's money, the other forms shown apart.
        QString aReceber, apart;
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeValorEmMaos, [&](QDialog& d) {
            const ConfirmacaoValorFechamento& c = static_cast<TfrmConfirmacaoValorFechamento&>(d).logica();
            aReceber = c.Total().trimmed();
            apart = c.OutrasFormas();
            return ConfirmeValor(d);
        });
        operador.responda(mrYes);
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeTrocoFinal, ConfirmeValor).responda(mrYes);
        operador.responda(mrYes);
        std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(caso.turno);
        ASSERT_TRUE(f) << ultimaMensagem().toStdString();
        EXPECT_EQ(f->QtdeLancamentosCarregados, caso.copiados);
        EXPECT_EQ(f->Caixa, "PISTA");
        EXPECT_EQ(ValorToTexto(f->Abertura), "100,00");
        EXPECT_EQ(ValorToTexto(f->Sangrias), "200,00");
        EXPECT_EQ(ValorToTexto(f->Reforcos), "50,00");
        EXPECT_EQ(ValorToTexto(f->Vendas), "863,50");
        EXPECT_EQ(ValorToTexto(f->Total), "1093,50");
        // The drawer holds the money: 893,50 came in, 259,00 of it in a cheque and 300,00 by card.
        EXPECT_EQ(ValorToTexto(f->Maos), "334,50");
        EXPECT_EQ(ValorToTexto(f->OutrasFormas), "559,00");
        ASSERT_EQ(f->Bicos.size(), 2);
        EXPECT_EQ(f->Bicos[0].textoVolume(), "100,000 L");
        DigiteEncerrantes(*f);
        EXPECT_EQ(f->Bicos[0].Diferenca, "2,000 L");
        operador.responda(mrOk);  // "Caixa ... FECHADO com sucesso!"
        EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Fechado) << ultimaMensagem().toStdString();
        // The last word: the shift closed (its report is not asked for here).
        EXPECT_EQ(ultimaMensagem(), QStringLiteral("Caixa PISTA (turno %1) FECHADO com sucesso!").arg(caso.turno));
        EXPECT_EQ(aReceber, "346,50");
        EXPECT_EQ(apart, QStringLiteral("Em cartões e outras formas (fora da gaveta): R$ 559,00"));
        EXPECT_EQ(Resultado(caso.turno), Esperado(caso.turno));
        // Its close noted on the database server's clock, a moment ago on that clock.
        const qint64 idade = SegundosDesdeFechamento(caso.turno);
        EXPECT_GE(idade, 0);
        EXPECT_LT(idade, 120);
        // The shift is let go: another station finds it free.
        QString dono;
        int64_t expiracao = 0;
        FLAGS_Ler(ChaveExclusividadeFechamento(caso.turno), expiracao, dono);
        EXPECT_TRUE(dono.isEmpty());
        QFile::remove(caminho(frmMain().PastaDados, "BICOS.DAT"));
        QFile::remove(ArquivoEncerrantesCaixa());
        QFile::remove(ArquivoMedicoesTanques());
    }
}

// A station that exports to outside systems: once the shift is closed its totals line goes to the
// export folder, and the closing stands.
TEST_F(FechamentoTest, ExportacaoParaSistemasDeTerceirosGravaOFechamento) {
    PrepareEstacao(estacao.pasta(), 1500);
    QFile ini(caminho(frmMain().PastaDados, "INTEGRACAO_TERCEIROS.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("TIPO=1\r\nPASTA_EXPORTACAO=" + estacao.pasta() + "LG\r\n").toLatin1());
    ini.close();
    ASSERT_TRUE(TfrmExportacaoDeDadosSistemaTerceiro::CarregueConfiguracaoIntegracaoTerceiros());
    std::unique_ptr<FechamentoCaixa> f = fechamentoAteOk();
    ASSERT_TRUE(f) << ultimaMensagem().toStdString();
    EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Fechado);
    TfrmExportacaoDeDadosSistemaTerceiro::configuracao() = {};
    ini.remove();
    const QStringList arquivos = QDir(estacao.pasta() + "LG").entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos[0].startsWith("LG")) << arquivos[0].toStdString();
    const QByteArray linha = estacao.leia("LG/" + arquivos[0]);
    EXPECT_EQ(linha.size(), 122);
    EXPECT_TRUE(linha.startsWith("LTO")) << linha.toStdString();
}

// With a fiscal printer the closing prints the day's closing-totalizer control as the
// management report "ENCERRANTES" once the shift is closed.
TEST_F(FechamentoTest, ComImpressoraFiscalOFechamentoImprimeOControleDeEncerrantes) {
    PrepareEstacao(estacao.pasta(), 1500);
    EstadoMain& e = frmMain();
    const int colunas = e.ColunasECF;
    const QString serie = e.NumeroSerieECF;
    e.ModeloECF = 11;
    e.PortaECF = 1;
    e.PortaECFAberta = false;
    DescarteBemaFI32Simulada();
    {
        ECFSimulado ecf(PastaECFSimulado());
        ecf.programaAliquota(Valor::deInteiro(18), false);
        e.NumeroSerieECF = ecf.dados().NumeroSerie;
    }
    struct Volta {
        int colunas;
        QString serie;
        ~Volta() {
            ImpFiscal_FechaPorta();
            DescarteBemaFI32Simulada();
            EstadoMain& e = frmMain();
            e.ModeloECF = 0;
            e.PortaECF = 0;
            e.PortaECFAberta = false;
            e.ColunasECF = colunas;
            e.NumeroSerieECF = serie;
        }
    } volta{colunas, serie};
    std::unique_ptr<FechamentoCaixa> f = fechamentoAteOk();
    ASSERT_TRUE(f) << ultimaMensagem().toStdString();
    ASSERT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Fechado) << ultimaMensagem().toStdString();
    QFile j(caminho(PastaECFSimulado(), QStringLiteral("JORNAL.TXT")));
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    const QString jornal = Codec::deWin1252(j.readAll());
    EXPECT_TRUE(jornal.contains(QStringLiteral("ENCERRANTES"))) << jornal.right(2000).toStdString();
    EXPECT_TRUE(jornal.contains(QStringLiteral("#CE:B"))) << jornal.right(2000).toStdString();
}

// A refused confirmation leaves the shift open and the labels as they were; the second F4 shows
// the same totals as the first.
TEST_F(FechamentoTest, ConfirmacaoRecusadaDeixaOTurnoAbertoEOsRotulosComoEram) {
    PrepareEstacao(estacao.pasta(), 2000011);
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000011);
    ASSERT_TRUE(f);
    DigiteEncerrantes(*f);
    declareValores();
    operador.responda(mrNo);
    EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Voltou);
    EXPECT_EQ(ValorToTexto(f->Total), "1093,50");
    EXPECT_TRUE(f->btnOkHabilitado);
    declareValores();
    operador.responda(mrYes);
    confirmeValores();
    operador.responda(mrNo);
    EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Saiu);
    EXPECT_EQ(ValorToTexto(f->Total), "1093,50");
    EXPECT_EQ(valor("select DATA_FECHAMENTO from CAIXAS_TOTAL where INDEXFIELD=2000011"), "0");
    EXPECT_TRUE(EncerrantesDoCaixa(2000011).isEmpty());
}

// An entry stored by another station after the shift was loaded stops the closing.
TEST_F(FechamentoTest, LancamentoDeOutraEstacaoDuranteOFechamentoImpedeAConclusao) {
    PrepareEstacao(estacao.pasta(), 2000012);
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000012);
    ASSERT_TRUE(f);
    RegLancamentoCaixa l;
    l.grave<"CODIGO_CAIXA">(2000012);
    l.grave<"TIPO">(2);
    l.grave<"VALOR">(Valor::deInteiro(5));
    ASSERT_TRUE(InsiraLancamentoCaixaBD(l));
    operador.responda(mrOk);
    EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Saiu);
    EXPECT_TRUE(ultimaMensagem().contains("DURANTE o processo de fechamento"));
    EXPECT_EQ(valor("select DATA_FECHAMENTO from CAIXAS_TOTAL where INDEXFIELD=2000012"), "0");
}

// Another station's unexpired flag refuses the closing and names it; once expired it is taken
// over; the same station takes its own flag back at once.
TEST_F(FechamentoTest, FlagDeOutraEstacaoRecusaAteExpirar) {
    PrepareEstacao(estacao.pasta(), 2000013);
    ASSERT_TRUE(FLAGS_Adquirir(ChaveExclusividadeFechamento(2000013), "PDV07", MinutosExclusividadeFechamento));
    QString texto;
    anoteDialogo(texto);
    EXPECT_FALSE(IniciarFechamentoCaixa(2000013));
    EXPECT_TRUE(texto.contains("pelo PDV \"PDV07\"")) << texto.toStdString();
    anoteDialogo(texto);
    EXPECT_FALSE(CaixaLivreDeFechamento(2000013));
    // The flag's expiry in the text, as a date and time within the hold's twenty minutes.
    const QRegularExpressionMatch ate =
        QRegularExpression(QStringLiteral("aguarde até \"(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)\"")).match(texto);
    ASSERT_TRUE(ate.hasMatch()) << texto.toStdString();
    const QDateTime fim = QDateTime::fromString(ate.captured(1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QDateTime agora = QDateTime::currentDateTime();
    EXPECT_GT(fim, agora.addSecs(MinutosExclusividadeFechamento * 60 - 120)) << texto.toStdString();
    EXPECT_LE(fim, agora.addSecs(MinutosExclusividadeFechamento * 60 + 120)) << texto.toStdString();
    // Twenty minutes and one second later the hold is over.
    GanchosFlags ganchos;
    ganchos.agora = [](Consulta& q) { return BD().FB_DataHoraServidor(q) + Valor::deInteiro(20 * 60 + 1); };
    instaleGanchosFlags(&ganchos);
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000013);
    ASSERT_TRUE(f) << ultimaMensagem().toStdString();
    f.reset();
    instaleGanchosFlags(nullptr);
    ASSERT_TRUE(FLAGS_Adquirir(ChaveExclusividadeFechamento(2000013), frmMain().NomeMaquina, 20));
    EXPECT_TRUE(IniciarFechamentoCaixa(2000013));
}

// The lock file held by another station refuses the closing with who holds it and since when;
// without the file the mechanism holds nothing.
TEST_F(FechamentoTest, ArquivoDeFechamentoPresoPorOutraEstacao) {
    PrepareEstacao(estacao.pasta(), 2000014);
    GraveArquivoTexto(ArquivoControle("FECHAMENTO_CAIXA"), QStringLiteral("Arquivo de controle"));
    GraveArquivoTexto(caminho(frmMain().PastaDados, "FECHAMENTO_CAIXA.NFO"),
                      QStringLiteral("PDV05\r\n15/12/2026\r\n10:00:00\r\n2000014\r\n"));
    std::atomic<int> estado{0};
    std::thread outra([&] {
        frmMain().TravarArquivoControle("FECHAMENTO_CAIXA");
        estado = 1;
        while (estado != 2) std::this_thread::yield();
        frmMain().LiberarArquivoControle("FECHAMENTO_CAIXA");
    });
    while (estado != 1) std::this_thread::yield();
    operador.responda(mrOk);
    EXPECT_FALSE(IniciarFechamentoCaixa(2000014));
    EXPECT_TRUE(ultimaMensagem().contains("O PDV de nome \"PDV05\" está realizando o processo de fechamento do "
                                          "caixa (código 2000014) desde \"15/12/2026 as 10:00:00\""))
        << ultimaMensagem().toStdString();
    estado = 2;
    outra.join();
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000014);
    ASSERT_TRUE(f);
    EXPECT_TRUE(ArquivoFechamentoBloqueado());
    QStringList info;
    CarregueArquivoTexto(caminho(frmMain().PastaDados, "FECHAMENTO_CAIXA.NFO"), info);
    EXPECT_EQ(info.value(0), "PDV01");
    EXPECT_EQ(info.value(3), "2000014");
    f.reset();
    EXPECT_FALSE(ArquivoFechamentoBloqueado());
}

// The window: every control placed at 800x600 and 1024x768, no label cut; Enter on a nozzle
// opens its entry, Enter in the entry registers the value typed and moves to the next nozzle.
TEST_F(FechamentoTest, JanelaDoFechamento) {
    PrepareEstacao(estacao.pasta(), 2000015);
    std::unique_ptr<FechamentoCaixa> logica = IniciarFechamentoCaixa(2000015);
    ASSERT_TRUE(logica);
    auto* forma = new TfrmVendas_Fechamento_Caixa(std::move(logica));
    forma->show();
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(forma, tamanho);
        EXPECT_TRUE(ControlesForaDeLayout(forma).isEmpty()) << ControlesForaDeLayout(forma).join(", ").toStdString();
        EXPECT_TRUE(ControlesForaDaJanela(forma).isEmpty()) << ControlesForaDaJanela(forma).join(", ").toStdString();
        EXPECT_TRUE(RotulosCortados(forma).isEmpty()) << RotulosCortados(forma).join(", ").toStdString();
        // "Encerrante final do sistema" and "Encerrante final lido" read whole, never two alike, and
        // every column, the difference too, in sight without scrolling.
        // (800 pixels: the room the form has beside the main window's menu on a 1024-pixel screen.)
        EXPECT_TRUE(CabecalhosCortados(forma).isEmpty()) << CabecalhosCortados(forma).join(", ").toStdString();
        EXPECT_EQ(forma->Bicos()->horizontalScrollBar()->maximum(), 0) << "the nozzles' columns pass the window";
    }
    ASSERT_EQ(forma->Bicos()->topLevelItemCount(), 2);
    EXPECT_EQ(forma->Bicos()->topLevelItem(0)->text(3), "100,000 L");
    // F4 and F5 are claimed before the main menu's hot keys of the same keys.
    for (const int tecla : {Qt::Key_F4, Qt::Key_F5}) {
        QKeyEvent atalho(QEvent::ShortcutOverride, tecla, Qt::NoModifier);
        atalho.ignore();
        QCoreApplication::sendEvent(forma->Bicos(), &atalho);
        EXPECT_TRUE(atalho.isAccepted()) << tecla;
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(forma->Bicos(), &enter);
    EXPECT_TRUE(forma->logica().digitacaoVisivel());
    forma->AtualReal()->setText("1.102,000");
    QCoreApplication::sendEvent(forma->AtualReal(), &enter);
    EXPECT_FALSE(forma->logica().digitacaoVisivel());
    EXPECT_EQ(forma->Bicos()->topLevelItem(0)->text(5), "1.102,000");
    EXPECT_EQ(forma->Bicos()->topLevelItem(0)->text(6), "2,000 L");
    EXPECT_EQ(forma->logica().selecionada(), 1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(forma, &esc);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(TfrmVendas_Fechamento_Caixa::instancia());
    QString dono;
    int64_t expiracao = 0;
    FLAGS_Ler(ChaveExclusividadeFechamento(2000015), expiracao, dono);
    EXPECT_TRUE(dono.isEmpty());
}

// Hands every request to the scripted operator, telling vigie of each box first.
class OperadorVigiado final : public Operador {
public:
    OperadorVigiado(Operador& base, std::function<void(const PedidoOperador&)> vigie)
        : base_(base), vigie_(std::move(vigie)) {
        instaleOperador(this);
    }
    ~OperadorVigiado() override { instaleOperador(&base_); }
    RespostaOperador responda(const PedidoOperador& p) override {
        vigie_(p);
        return base_.responda(p);
    }
    int exibaModal(QDialog& d, const QString& nome) override { return base_.exibaModal(d, nome); }

private:
    Operador& base_;
    std::function<void(const PedidoOperador&)> vigie_;
};

// The closing's last word stands over the closing window: while the box is up the window is still
// shown, the register list not back yet and the shift already let go; after it, the list.
TEST_F(FechamentoTest, TheLastWordStandsOverTheClosingWindow) {
    PrepareEstacao(estacao.pasta(), 1500);
    std::unique_ptr<FechamentoCaixa> f = fechamentoAteOk();
    ASSERT_TRUE(f) << ultimaMensagem().toStdString();
    bool listaDeVolta = false;
    servicosFechamento().VolteMenuVendas = [&listaDeVolta] { listaDeVolta = true; };
    QPointer<TfrmVendas_Fechamento_Caixa> forma = new TfrmVendas_Fechamento_Caixa(std::move(f));
    forma->show();
    struct {
        bool vista = false, janela = false, lista = true;
        QString dono = QStringLiteral("?");
    } naCaixa;
    {
        OperadorVigiado vigia(operador, [&](const PedidoOperador& p) {
            if (!p.texto.contains(QStringLiteral("FECHADO com sucesso!"))) return;
            naCaixa.vista = true;
            naCaixa.janela = forma && forma->isVisible();
            naCaixa.lista = listaDeVolta;
            int64_t expiracao = 0;
            naCaixa.dono.clear();
            FLAGS_Ler(ChaveExclusividadeFechamento(1500), expiracao, naCaixa.dono);
        });
        EXPECT_EQ(forma->logica().btnOkClick(), FechamentoCaixa::Fim::Fechado) << ultimaMensagem().toStdString();
    }
    ASSERT_TRUE(naCaixa.vista);
    EXPECT_TRUE(naCaixa.janela) << "the closing window was gone under its last word";
    EXPECT_FALSE(naCaixa.lista) << "the register list came back before the last word";
    EXPECT_TRUE(naCaixa.dono.isEmpty()) << naCaixa.dono.toStdString();
    EXPECT_TRUE(listaDeVolta);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forma);
}

// The declared amounts: a typed code selects its form, other text opens the pick list, a form
// already on another line or an unknown code is refused, 0 takes a line's amount out of the
// total and the save; a second save replaces the first; Esc stops the closing with the form open.
TEST_F(FechamentoTest, ValoresDeclaradosPorFormaDePagamento) {
    PrepareEstacao(estacao.pasta(), 2000016);
    const auto declarados = [this] {
        return valor("select list(FORMAPG_ID || '=' || VALOR, ' ') from (select FORMAPG_ID, VALOR from "
                     "DETALHARVALORES_FORMAPG where FECHAMENTO_CAIXA_ID=2000016 order by FORMAPG_ID)");
    };
    DetalharValoresFormaPG d(2000016);
    operador.responda(mrOk);
    d.btnProsseguirClick();
    EXPECT_EQ(ultimaMensagem(), QString::fromUtf8("Informe no mínimo um lançamento!"));
    struct Passo {
        int linha;
        const char* forma;  // nullptr: the amount is typed
        const char* valor;
        int32_t chave;      // the line's form afterwards
        const char* total;
    };
    const Passo passos[] = {
        {0, "1", nullptr, 1, "0"},
        {0, nullptr, "100", 1, "100,00"},
        {1, "CHE", nullptr, 3, "100,00"},   // pick list, third row
        {1, nullptr, "1234,5", 3, "1.334,50"},
        {2, "1", nullptr, -1, "1.334,50"},  // already on line 1
        {2, "9", nullptr, -1, "1.334,50"},  // no such code
        {0, nullptr, "0", 1, "1.234,50"},   // 0 clears the line's amount
        {0, nullptr, "600", 1, "1.834,50"},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(std::string(p.forma ? p.forma : p.valor));
        if (p.forma && QString(p.forma) == "CHE") operador.responda(2);
        if (p.chave == -1) operador.responda(mrOk);
        if (p.forma) {
            d.linhas[p.linha].TextoForma = p.forma;
            d.SelecioneForma(p.linha);
        } else {
            d.linhas[p.linha].TextoValor = p.valor;
            d.ConfirmeValor(p.linha);
        }
        EXPECT_EQ(d.linhas[p.linha].Forma, p.chave);
        EXPECT_EQ(d.ValorTotal, p.total);
    }
    EXPECT_EQ(d.linhas[1].TextoForma, "CHEQUE");
    EXPECT_EQ(d.linhas[1].TextoValor, "1.234,50");
    EXPECT_EQ(d.linhaFoco(), 1);
    operador.responda(mrYes).responda(mrOk);
    d.btnProsseguirClick();
    EXPECT_EQ(d.resultado(), 1);
    EXPECT_EQ(declarados(), "1=600.00 3=1234.50");
    // The closing asks again: only its last save stays.
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000016);
    ASSERT_TRUE(f);
    declareValores();
    operador.responda(mrNo);
    EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Voltou);
    EXPECT_EQ(declarados(), "1=600.00 3=259.00");
    // Esc in the dialog: the closing says so and stays on the form.
    operador.conduza(TfrmFormasPgto_DetalharValor::NomeForma, [](QDialog& dialogo) {
        static_cast<TfrmFormasPgto_DetalharValor&>(dialogo).logica().Cancelar();
        return -1;
    });
    operador.responda(mrOk);
    EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Voltou);
    EXPECT_TRUE(ultimaMensagem().contains("Informe os valores para as formas de pagamento")) << ultimaMensagem().toStdString();
    EXPECT_TRUE(f->btnOkHabilitado);
    EXPECT_FALSE(f->fechado());
}

// The gate's refusals before the closing opens: a data update running, the closing password not
// given, customer account tabs open (unless the food options allow them), a shift with neither
// movement nor withdrawal collection. Each leaves the lock file free.
TEST_F(FechamentoTest, PortaDoFechamentoRecusa) {
    PrepareEstacao(estacao.pasta(), 2000017);
    RegCaixaTotal vazio;
    vazio.grave<"INDEXFIELD">(2000018);
    vazio.grave<"DATA_ABERTURA">(QStringLiteral("15/12/2026"));
    vazio.grave<"CAIXA">(CaixaPista);
    vazio.grave<"RESPONSAVEL">(Responsavel);
    ASSERT_TRUE(InsiraCaixaTotal(vazio));
    // Another station runs a data update: it holds the update's lock, and its marker names it.
    std::thread outraEstacao;
    std::binary_semaphore tomada(0), solte(0);
    const auto atualizacaoEmOutraEstacao = [&] {
        outraEstacao = std::thread([&] {
            EXPECT_TRUE(frmMain().TravarArquivoControle(QString::fromLatin1(NomeTravaAtualizacaoDados)));
            GraveArquivoTexto(caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoMarcaAtualizacaoDados)),
                              QStringLiteral("PDV09\r\n"));
            tomada.release();
            solte.acquire();
            frmMain().LiberarArquivoControle(QString::fromLatin1(NomeTravaAtualizacaoDados));
        });
        tomada.acquire();
    };
    struct Caso {
        const char* nome;
        int32_t turno;
        std::function<void()> prepare;
        const char* mensagem;  // nullptr: refused silently
    };
    const Caso casos[] = {
        {"atualizacao", 2000017, atualizacaoEmOutraEstacao,
         "A atualização/importação de dados está sendo realizada pelo terminal \"PDV09\". Aguarde o término da "
         "mesma para fechamento do caixa!"},
        {"senha", 2000017,
         [&] {
             configCaixa().PedirSenhaFecharCaixa = true;
             operador.conduza(TfrmSenha_Func::NomeForma, [](QDialog&) { return int(mrCancel); });
         },
         nullptr},
        {"fichas", 2000017, [&] { abraFicha(); },
         "Existem CONTAS-CLIENTE PENDENTES impossibilitando o fechamento deste caixa.\rFaça a baixa das mesmas "
         "antes de prosseguir com o fechamento do caixa."},
        {"sem movimento", 2000018, [] {}, "Este caixa não possui lançamentos registrados até o momento."},
        {"nenhum caixa", 2000017, [] { configFechamento().NumeroMaximoCaixasAbertos = 0; },
         "Fechamento de caixas não permitido!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        operador.pedidos();
        caso.prepare();
        QString timed;
        if (QString(caso.nome) == "fichas") anoteDialogo(timed);
        else if (caso.mensagem) operador.responda(mrOk);
        const qsizetype antes = operador.pedidos().size();
        EXPECT_FALSE(IniciarFechamentoCaixa(caso.turno));
        if (QString(caso.nome) == "fichas")
            EXPECT_EQ(timed, QString::fromUtf8(caso.mensagem));
        else if (caso.mensagem)
            EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(caso.mensagem));
        else
            EXPECT_EQ(operador.pedidos().size(), antes);
        EXPECT_FALSE(ArquivoFechamentoBloqueado());
        if (outraEstacao.joinable()) {
            solte.release();
            outraEstacao.join();
        }
        configCaixa().PedirSenhaFecharCaixa = false;
        opcoesPreVenda() = OpcoesPreVenda();
        configFechamento().NumeroMaximoCaixasAbertos = 999;
    }
    EXPECT_TRUE(operador.formas().contains(TfrmSenha_Func::NomeForma));
    // Tabs the food options allow, and a shift whose only movement is a withdrawal collection.
    configFechamento().FechamentoComContasAbertas = true;
    abraFicha();
    EXPECT_TRUE(IniciarFechamentoCaixa(2000017));
    ASSERT_EQ(valor("select count(*) from COLETA_SANGRIA_MAIN where COD_CAIXA=2000018"), "0");
    ConsultaCaixa q;
    ASSERT_TRUE(q.crie());
    q.prepare(QStringLiteral("insert into COLETA_SANGRIA_MAIN (INDEXFIELD, COD_CAIXA, DATA_HORA) values (1, 2000018, 0)"));
    ASSERT_TRUE(q.executeProtegido());
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000018);
    EXPECT_TRUE(f) << ultimaMensagem().toStdString();
}

// The expected totalizers from the database: the shift's sales (a cancelled item or coupon never
// counts), a later shift's sales through the same nozzle, a calibration and two maintenances;
// with the database's totalizer on, the list's system final is the expected one, and the
// loading writes its totalizer log.
TEST_F(FechamentoTest, EncerrantesEsperadosDoBanco) {
    PrepareEstacao(estacao.pasta(), 2000019);
    RegCaixaTotal depois;
    depois.grave<"INDEXFIELD">(2000020);
    depois.grave<"DATA_ABERTURA">(QStringLiteral("15/12/2026"));
    depois.grave<"CAIXA">(2);
    ASSERT_TRUE(InsiraCaixaTotal(depois));
    ConsultaCaixa q;
    ASSERT_TRUE(q.crie());
    for (const char* sql : {
             "update CAIXAS_TOTAL set CUPOM_MAIN_ID_INICIAL=1901 where INDEXFIELD=2000019",
             "insert into CAIXAS_ENCERRANTE (CAIXAS_TOTAL_ID, BICO_CODPEMU, ENCERRANTE_INICIAL) values (2000019, 31, 1000)",
             "insert into CAIXAS_ENCERRANTE (CAIXAS_TOTAL_ID, BICO_CODPEMU, ENCERRANTE_INICIAL) values (2000019, 32, 500)",
             "insert into CAIXAS_ENCERRANTE (CAIXAS_TOTAL_ID, BICO_CODPEMU, ENCERRANTE_INICIAL) values (2000020, 31, 1100)",
             "insert into CUPOM_MAIN (INDEXFIELD, IDCOPIA, CANCELADO, COD_CAIXA, NUMERO_COO, CLIENTE_COD, "
             "CLIENTE_CODPEMU) values (2001, 2, 'F', 2000020, 9, 0, 0)",
             "insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, BICO_CODPEMU, QUANTIDADE, AUTOMACAO_QDE, CANCELADO) "
             "values (1901, 31, 50, 51, 'F')",
             "insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, BICO_CODPEMU, QUANTIDADE, AUTOMACAO_QDE, CANCELADO) "
             "values (1901, 31, 7, 7, 'T')",
             "insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, BICO_CODPEMU, QUANTIDADE, AUTOMACAO_QDE, CANCELADO) "
             "values (1902, 32, 50, 50, 'F')",
             "insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, BICO_CODPEMU, QUANTIDADE, AUTOMACAO_QDE, CANCELADO) "
             "values (1903, 31, 50, 50, 'F')",
             "insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, BICO_CODPEMU, QUANTIDADE, AUTOMACAO_QDE, CANCELADO) "
             "values (1905, 31, 9, 9, 'F')",
             "insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, BICO_CODPEMU, QUANTIDADE, AUTOMACAO_QDE, CANCELADO) "
             "values (2001, 31, 5, 5, 'F')",
             "insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, INDEXFIELD_ULTIMOCUPOMEMITIDO, DATA_LANCAMENTO, "
             "HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL) values (1, 'F', 1950, 0, 0, 0, 0)",
             "insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, INDEXFIELD_ULTIMOCUPOMEMITIDO, DATA_LANCAMENTO, "
             "HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL) values (2, 'F', 1960, 0, 0, 0, 0)",
             "insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, INDEXFIELD_ULTIMOCUPOMEMITIDO, DATA_LANCAMENTO, "
             "HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL) values (3, 'F', 1800, 0, 0, 0, 0)",
             "insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, BICO_CODIGOPEMU, BICO_NUMEROLMC, "
             "BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, DIFERENCA) values (1, 'F', 1, 31, 0, 0, 0, 0.5)",
             "insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, BICO_CODIGOPEMU, BICO_NUMEROLMC, "
             "BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, DIFERENCA) values (2, 'F', 1, 31, 0, 0, 0, 0.25)",
             "insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, BICO_CODIGOPEMU, BICO_NUMEROLMC, "
             "BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, DIFERENCA) values (3, 'F', 1, 31, 0, 0, 0, 8)",
         }) {
        q.prepare(QString::fromLatin1(sql));
        ASSERT_TRUE(q.executeProtegido()) << sql << " " << q.erro().toStdString();
    }
    q.prepare(QStringLiteral("update CUPOM_MAIN set CANCELADO='T' where INDEXFIELD=1905"));
    ASSERT_TRUE(q.executeProtegido());
    QByteArray afericao(332, '\0');
    const int32_t turno = 2000019, bico = 1, pemu = 31;
    const int64_t volume = 20 * 10000;
    memcpy(afericao.data(), &turno, 4);
    memcpy(afericao.data() + 4, &volume, 8);
    memcpy(afericao.data() + 12, &bico, 4);
    memcpy(afericao.data() + 16, &pemu, 4);
    GraveRegistroOrdenado(caminho(frmMain().PastaPDV, "AFERICAO.DAT"), afericao.constData(), 332, true);

    QStringList linhas;
    ASSERT_TRUE(ApureEncerrantesCaixaFB(2000019, linhas));
    const auto linha = [](QStringList campos) {
        for (QString& c : campos) c = QChar(0xFE) + c + QChar(0xFE);
        return campos.join(QString());
    };
    EXPECT_EQ(linhas, QStringList({linha({"31", "1000,000", "100,000", "20,000", "1125,750", "105,000", "101,000",
                                          "106,000", "1126,750"}),
                                   linha({"32", "500,000", "50,000", "0,000", "550,000", "50,000", "50,000",
                                          "50,000", "550,000"})}));
    configFechamento().EncerranteFirebirdAtivado = true;
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000019);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->Bicos.size(), 2);
    EXPECT_EQ(f->Bicos[0].textoSistema(), "1.125,750");
    EXPECT_EQ(f->Bicos[1].textoSistema(), "550,000");
    EXPECT_TRUE(f->EncerrantesDigitados.contains("[1]1125,750"));
    const QDir logs(frmMain().PastaLog);
    const QStringList arquivos = logs.entryList({"FECHTO CX - ENCERRANTES *.LOG"});
    ASSERT_EQ(arquivos.size(), 1);
    QStringList log;
    CarregueArquivoTexto(logs.filePath(arquivos.first()), log);
    EXPECT_TRUE(log.contains("ENCERRAMENTO DO CAIXA PISTA"));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
        return l.startsWith("001 GASOLINA 1") && l.contains("1125,750") && l.endsWith("?V ");
    })) << log.join('\n').toStdString();
}

// The closing adds to the cash in hand what the difference's coupon will register: 2,001 l more
// at 6,00 is sold as 2,002 l for 12,01, not the 12,006 of litres times price.
TEST_F(FechamentoTest, CaixaEsperadoSomaADiferencaComoOCupomARegistra) {
    PrepareEstacao(estacao.pasta(), 2000039);
    configFechamento().ImprimirCupomDiferencaEncerrantes = true;
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000039);
    ASSERT_TRUE(f) << ultimaMensagem().toStdString();
    ASSERT_TRUE(f->RegistreEncerrante(0, TextoToValor3Dec("1102,001")));
    EXPECT_EQ(ValorToTexto4Dec(f->CalculeValorDiferencaEncerrantes()), "12,0100");
    // Without the coupon the litres' amount is counted to the cent.
    configFechamento().ImprimirCupomDiferencaEncerrantes = false;
    ASSERT_TRUE(f->RegistreEncerrante(1, TextoToValor3Dec("549,999")));
    EXPECT_EQ(ValorToTexto4Dec(f->CalculeValorDiferencaEncerrantes()), "12,0000");
}

// Registers that share nozzles: each nozzle's litres come from the shift's own files (its fuel
// items and calibrations), the initial totalizer from the shift's row of the nozzle's code (the
// nozzle's current one when the shift has none), and the totalizers cannot be typed.
TEST_F(FechamentoTest, MultiplosCaixasContamOsLitrosPelosArquivosDoTurno) {
    PrepareEstacao(estacao.pasta(), 2000035);
    const auto afericao = [](int32_t turno, int32_t bico, int32_t pemu, const char* litros) {
        RegAfericao r;
        r.grave<"COD_CAIXA">(turno);
        r.grave<"VOLUME">(TextoToValor3Dec(QString::fromLatin1(litros)));
        r.grave<"BICO">(bico);
        r.grave<"BICO_CODPEMU">(pemu);
        ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaPDV, "AFERICAO.DAT"), r, true), 0);
    };
    afericao(2000035, 1, 31, "5");
    afericao(2000036, 2, 32, "3");  // another shift's, never settled in this one
    QStringList linhas;
    EXPECT_EQ(ApureVendasBicosArquivos(2000035, linhas, 0), 1);
    const auto linha = [](QStringList campos) {
        for (QString& c : campos) c = QChar(0xFE) + c + QChar(0xFE);
        return campos.join(QString());
    };
    EXPECT_EQ(linhas, QStringList({linha({"1", "1", "GASOLINA 1", "", "100,000", "600,00", "5,000", "10",
                                          "GASOLINA COMUM"}),
                                   linha({"2", "2", "DIESEL 2", "", "50,000", "250,00", "0,000", "11",
                                          "OLEO DIESEL"})}));
    // The sales of one operator only: the fixture's entries carry none.
    ApureVendasBicosArquivos(2000035, linhas, 7);
    EXPECT_TRUE(linhas.isEmpty());

    ConsultaCaixa q;
    ASSERT_TRUE(q.crie());
    q.prepare(QStringLiteral("insert into CAIXAS_ENCERRANTE (CAIXAS_TOTAL_ID, BICO_CODPEMU, ENCERRANTE_INICIAL) "
                             "values (2000035, 31, 990)"));
    ASSERT_TRUE(q.executeProtegido());
    frmMain().ModoMultiplosCaixas = true;
    struct Volta {
        ~Volta() { frmMain().ModoMultiplosCaixas = false; }
    } volta;
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000035);
    ASSERT_TRUE(f) << ultimaMensagem().toStdString();
    ASSERT_EQ(f->Bicos.size(), 2);
    EXPECT_EQ(f->Bicos[0].textoInicial(), "990,000");
    EXPECT_EQ(f->Bicos[0].textoVolume(), "105,000 L");
    EXPECT_EQ(f->Bicos[0].textoSistema(), "1.100,000");
    EXPECT_EQ(f->Bicos[1].textoInicial(), "550,000");
    EXPECT_EQ(f->Bicos[1].textoVolume(), "50,000 L");
    operador.responda(mrOk);
    f->selecione(0);
    EXPECT_FALSE(f->BicosDblClick());
    EXPECT_EQ(ultimaMensagem(), QString::fromUtf8("A modalidade de fechamento de caixa configurada NÃO permite "
                                                  "digitação de encerrantes no encerramento!"));
}

// Registers that share nozzles count each nozzle's litres from the shift's files: a fuel item
// cancelled by itself and a whole cancelled coupon (its entry turned into a cancelled sale) add
// nothing, on the nozzle where a sold item of the same coupon counts.
struct CasoLitrosCancelados {
    const char* caso;
    bool itemCancelado;     // the coupon's second fuel item, on the same nozzle, cancelled
    bool cupomCancelado;    // the whole coupon cancelled
    const char* litrosBico1;
    const char* valorBico1;
};

TEST_F(FechamentoTest, LitrosPorBicoDosArquivosDeixamForaOsCombustiveisCancelados) {
    const CasoLitrosCancelados casos[] = {
        {"both items sold", false, false, "117,000", "702,00"},
        {"one item cancelled", true, false, "110,000", "660,00"},
        {"whole coupon cancelled", false, true, "100,000", "600,00"},
        {"cancelled item in a cancelled coupon", true, true, "100,000", "600,00"},
    };
    int32_t turno = 2000061;
    for (const CasoLitrosCancelados& c : casos) {
        SCOPED_TRACE(c.caso);
        PrepareEstacao(estacao.pasta(), turno);
        const int32_t chave = turno % 1000 * 100 + 50;
        RegCupom cupom;
        cupom.grave<"INDEXFIELD">(chave);
        cupom.grave<"DATA">(QStringLiteral("15/12/2026"));
        cupom.grave<"COD_CAIXA">(turno);
        cupom.grave<"NUMERO_COO">(50);
        cupom.grave<"CANCELADO">(c.cupomCancelado);
        ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaPDV, "CUPOM.DAT"), cupom, true), 0);
        uint16_t numero = 0;
        for (const auto& [litros, total, cancelado] :
             {std::tuple{"10", "60", false}, std::tuple{"7", "42", c.itemCancelado}}) {
            RegCupomProduto p;
            p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
            p.grave<"NUMERO_ITEM">(++numero);
            p.grave<"TIPOITEM">(uint16_t(1));
            p.grave<"CANCELADO">(cancelado);
            p.grave<"QUANTIDADE">(TextoToValor3Dec(QString::fromLatin1(litros)));
            p.grave<"PRODUTO_COD">(10);
            p.grave<"TOTAL">(TextoToValor(QString::fromLatin1(total)));
            p.grave<"BICO_COD">(1);
            ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaPDV, "CUPOM_PRODUTOS.DAT"), p, true), 0);
        }
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(turno);
        l.grave<"TIPO">(c.cupomCancelado ? TipoLancamento::VendaCancelada : TipoLancamento::Venda);
        l.grave<"CODIGO_TIPO">(chave);
        for (int i = 0; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
        ASSERT_TRUE(InsiraLancamentoCaixaBD(l));

        QStringList linhas;
        EXPECT_EQ(ApureVendasBicosArquivos(turno, linhas, 0), 1);
        const auto linha = [](QStringList campos) {
            for (QString& campo : campos) campo = QChar(0xFE) + campo + QChar(0xFE);
            return campos.join(QString());
        };
        EXPECT_EQ(linhas, QStringList({linha({"1", "1", "GASOLINA 1", "", c.litrosBico1, c.valorBico1, "0,000", "10",
                                              "GASOLINA COMUM"}),
                                       linha({"2", "2", "DIESEL 2", "", "50,000", "250,00", "0,000", "11",
                                              "OLEO DIESEL"})}));
        ++turno;
    }
}

// A station of the fuel distributor closes a shift only once every nozzle has both its electronic
// and mechanical totalizers; the entry is offered when some are missing. A nozzle with one reading
// only does not hold the closing, and the switch file lets every closing through.
TEST_F(FechamentoTest, CartaoDoDistribuidorExigeOsEncerrantesMecanicos) {
    PrepareEstacao(estacao.pasta(), 2000037);
    configFechamento().CartaoDistribuidor = true;
    configFechamento().AutomacaoBombas = true;
    QList<int32_t> entradas;
    servicosFechamento().RegistreEncerrantesMecanicos = [&entradas](int32_t turno) {
        entradas << turno;
        return true;
    };
    const auto mensagem = [this](qsizetype deTras) {
        const auto& p = operador.pedidos();
        return p.size() >= deTras ? p[p.size() - deTras].texto : QString();
    };
    operador.responda(mrOk).responda(mrYes);
    EXPECT_FALSE(IniciarFechamentoCaixa(2000037));
    EXPECT_EQ(mensagem(2), QString::fromUtf8("ATENÇÃO\r\rEncerramento do caixa NÃO permitido pois a digitação dos "
                                             "encerrantes eletrônicos e mecânicos de 2 bicos ainda NÃO foi "
                                             "realizada!\rPor favor, registre a leitura dos encerrantes para "
                                             "prosseguir!"));
    EXPECT_EQ(mensagem(1),
              QString::fromUtf8("Deseja realizar o lançamento dos encerrantes eletrônicos e mecânicos agora?"));
    EXPECT_EQ(entradas, QList<int32_t>({2000037}));
    EXPECT_FALSE(ArquivoFechamentoBloqueado());
    EXPECT_EQ(valor("select count(*) from COMB_EMEC where CAIXA=2000037"), "2");

    ConsultaCaixa q;
    ASSERT_TRUE(q.crie());
    q.prepare(QStringLiteral("update COMB_EMEC set ELETRONICO=1100, MECANICO=1100.5 where CAIXA=2000037 and BICO=31"));
    ASSERT_TRUE(q.executeProtegido());
    operador.responda(mrOk).responda(mrNo);
    EXPECT_FALSE(IniciarFechamentoCaixa(2000037));
    EXPECT_TRUE(mensagem(2).contains(QString::fromUtf8("eletrônico e mecânico de 1 bico ainda NÃO"))) << mensagem(2).toStdString();
    EXPECT_EQ(entradas.size(), 1);

    // The rows already there keep their readings when the check creates the missing ones.
    q.prepare(QStringLiteral("update COMB_EMEC set ELETRONICO=550 where CAIXA=2000037 and BICO=32"));
    ASSERT_TRUE(q.executeProtegido());
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000037);
    EXPECT_TRUE(f) << ultimaMensagem().toStdString();
    f.reset();
    EXPECT_EQ(valor("select MECANICO from COMB_EMEC where CAIXA=2000037 and BICO=31"), "1100,5");

    q.prepare(QStringLiteral("update COMB_EMEC set ELETRONICO=0 where CAIXA=2000037"));
    ASSERT_TRUE(q.executeProtegido());
    GraveArquivoTexto(caminho(frmMain().PastaDados, "W61692212C.DAT"), QStringLiteral("\r\n"));
    f = IniciarFechamentoCaixa(2000037);
    EXPECT_TRUE(f) << ultimaMensagem().toStdString();
    f.reset();
    configFechamento().CartaoDistribuidor = false;
    QFile::remove(caminho(frmMain().PastaDados, "W61692212C.DAT"));
}

// The distributor's totalizer check that cannot read its rows refuses the closing with its
// reason, and does not offer the entry of totalizers it could not look at.
TEST_F(FechamentoTest, CartaoDoDistribuidorSemRespostaDoBancoRecusaOFechamento) {
    PrepareEstacao(estacao.pasta(), 2000038);
    configFechamento().CartaoDistribuidor = true;
    configFechamento().AutomacaoBombas = true;
    bool entrada = false;
    servicosFechamento().RegistreEncerrantesMecanicos = [&entrada](int32_t) { return entrada = true; };
    rode({"ALTER TABLE COMB_EMEC ALTER COLUMN ELETRONICO TO ELETRONICO_X"});
    operador.responda(mrOk);
    EXPECT_FALSE(IniciarFechamentoCaixa(2000038));
    rode({"ALTER TABLE COMB_EMEC ALTER COLUMN ELETRONICO_X TO ELETRONICO"});
    EXPECT_TRUE(ultimaMensagem().contains(QString::fromUtf8("Não foi possível verificar no banco de dados os encerrantes")))
        << ultimaMensagem().toStdString();
    EXPECT_FALSE(entrada);
    EXPECT_FALSE(ArquivoFechamentoBloqueado());
}

// The stock count: FECHINV.PEMU's products head the grid, then the sold ones, then the others
// (never a fuel); the first rows must be counted, a difference beyond the margin is refused, the
// shortages go to one coupon at the confirmation; a failed coupon leaves the closing with the
// shift open.
TEST_F(FechamentoTest, ContagemDeEstoqueNoFechamento) {
    PrepareEstacao(estacao.pasta(), 2000021);
    ASSERT_TRUE(SalveListaComControle({QStringLiteral("\xFE" "1\xFE\xFE" "2\xFE\xFE" "1,5\xFE\xFEN\xFE"),
                                       QStringLiteral("\xFE" "210\xFE")},
                                      caminho(frmMain().PastaShare, "FECHINV.PEMU"),
                                      ConstantesVerificacao::ListaOpcoesP1, ConstantesVerificacao::ListaOpcoesP2));
    configFechamento().InventarioFechamento = 1;
    QStringList emitidas;
    int retorno = 1;
    servicosFechamento().EmitaCupomEstoqueDigitado = [&](int32_t turno, const QStringList& linhas) {
        EXPECT_EQ(turno, 2000021);
        emitidas = linhas;
        return retorno;
    };
    const auto conte = [this](FechamentoCaixa& f) {
        ContagemEstoque& c = *f.contagem();
        operador.responda(mrOk);
        EXPECT_FALSE(f.btnNextClick());
        EXPECT_EQ(ultimaMensagem(), QString::fromUtf8("Para prosseguir será necessário informar o estoque atual dos 2 "
                                                      "primeiros ítens!"));
        EXPECT_TRUE(c.DigiteContagem(0, "12"));
        operador.responda(mrOk);
        EXPECT_FALSE(c.DigiteContagem(1, ""));
        EXPECT_TRUE(c.DigiteContagem(1, "4"));
        operador.responda(mrOk);
        EXPECT_FALSE(f.btnNextClick());
        EXPECT_TRUE(ultimaMensagem().contains("AGUA MINERAL ultrapassou a margem de segurança estabelecida de 1,500"));
        EXPECT_EQ(c.linhaAtual(), 1);
        EXPECT_TRUE(c.DigiteContagem(1, "6"));
        EXPECT_TRUE(f.btnNextClick());
        EXPECT_EQ(f.pagina, FechamentoCaixa::Pagina::Encerrantes);
    };
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000021);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pagina, FechamentoCaixa::Pagina::Produtos);
    ASSERT_TRUE(f->contagem());
    const QList<ContagemEstoque::Linha>& linhas = f->contagem()->linhas();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].Descricao, "BALA");
    EXPECT_EQ(linhas[1].Descricao, "AGUA MINERAL");
    EXPECT_EQ(ValorToTexto3Dec(linhas[1].EstoqueAntes), "10,000");
    EXPECT_EQ(ValorToTexto3Dec(linhas[1].Vendido), "3,000");
    EXPECT_EQ(linhas[2].Descricao, "LAVAGEM");
    EXPECT_EQ(f->contagem()->FechamentoInventarioInfo(),
              QString::fromUtf8("ATENÇÃO: Informe o estoque atual dos 2 primeiros ítens."));
    conte(*f);
    EXPECT_EQ(linhas[0].Diferenca, "");
    EXPECT_EQ(linhas[1].Diferenca, "-1,00");
    EXPECT_EQ(f->contagem()->LinhasFalta(), QStringList{QStringLiteral("\xFE" "20\xFE\xFE" "1,00\xFE")});
    // Esc on the totalizers' page goes back to the count.
    EXPECT_TRUE(f->btnESCClick());
    EXPECT_EQ(f->pagina, FechamentoCaixa::Pagina::Produtos);
    DigiteEncerrantes(*f);
    declareValores();
    operador.responda(mrYes);
    EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Saiu);
    EXPECT_EQ(emitidas.size(), 1);
    EXPECT_EQ(valor("select DATA_FECHAMENTO from CAIXAS_TOTAL where INDEXFIELD=2000021"), "0");

    retorno = 0;
    emitidas.clear();
    f.reset();
    f = IniciarFechamentoCaixa(2000021);
    ASSERT_TRUE(f);
    conte(*f);
    DigiteEncerrantes(*f);
    declareValores();
    operador.responda(mrYes);
    confirmeValores();
    operador.responda(mrYes);
    operador.responda(mrOk);  // "Caixa ... FECHADO com sucesso!"
    EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Fechado) << ultimaMensagem().toStdString();
    EXPECT_EQ(emitidas, QStringList{QStringLiteral("\xFE" "20\xFE\xFE" "1,00\xFE")});
}

// FECHINV.PEMU not read whole under its check (cut, or a NUL or a carriage return of its own after
// its first line) sets nothing: the closing keeps its own settings; the operator is told, and the file
// stays as the back office wrote it, given no mark.
TEST_F(FechamentoTest, UmFECHINVQueNaoLePorInteiroNaoValeEOOperadorSabe) {
    PrepareEstacao(estacao.pasta(), 2000021);
    const QString arquivo = caminho(frmMain().PastaShare, "FECHINV.PEMU");
    ASSERT_TRUE(SalveListaComControle({QStringLiteral("\xFE" "1\xFE\xFE" "2\xFE\xFE" "1,5\xFE\xFEN\xFE"),
                                       QStringLiteral("\xFE" "210\xFE")},
                                      arquivo, ConstantesVerificacao::ListaOpcoesP1, ConstantesVerificacao::ListaOpcoesP2));
    QFile escrito(arquivo);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    const QByteArray inteiro = escrito.readAll();
    escrito.close();
    const qsizetype segunda = inteiro.indexOf("\r\n") + 4;
    configFechamento().InventarioFechamento = 1;
    const struct {
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"inteiro", inteiro},
        {"cortado", inteiro.left(inteiro.size() - 3)},
        {"com NUL", QByteArray(inteiro).insert(segunda, '\0')},
        {"CR solto", QByteArray(inteiro).insert(segunda, '\r')},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(arquivo + ".SGN");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        const bool lido = c.bytes == inteiro;
        const qsizetype pedidosAntes = operador.pedidos().size();
        if (!lido) operador.responda(mrOk);
        std::unique_ptr<FechamentoCaixa> fechamento = IniciarFechamentoCaixa(2000021);
        ASSERT_TRUE(fechamento && fechamento->contagem()) << ultimaMensagem().toStdString();
        const ContagemEstoque& contagem = *fechamento->contagem();
        if (lido) {
            EXPECT_EQ(contagem.FechamentoInventarioInfo(),
                      QString::fromUtf8("ATENÇÃO: Informe o estoque atual dos 2 primeiros ítens."));
            EXPECT_EQ(operador.pedidos().size(), pedidosAntes) << ultimaMensagem().toStdString();
            EXPECT_TRUE(ArquivoSGNValido(arquivo, ConstantesVerificacao::ListaOpcoesP1));
        } else {
            // The settings a closing has without the file.
            EXPECT_EQ(contagem.itensObrigatorios(), ConfigContagemEstoque().ItensObrigatorios);
            EXPECT_TRUE(ultimaMensagem().contains("(FECHINV.PEMU)")) << ultimaMensagem().toStdString();
            EXPECT_FALSE(ArquivoSGNValido(arquivo, ConstantesVerificacao::ListaOpcoesP1));
        }
        QFile depois(arquivo);
        ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
        EXPECT_EQ(depois.readAll(), c.bytes);
    }
}

// The products page of the window: every control placed, Enter on a row opens the count, Enter
// in the count registers it with its difference and moves on; F4 goes on to the totalizers.
TEST_F(FechamentoTest, JanelaDaContagemDeEstoque) {
    PrepareEstacao(estacao.pasta(), 2000022);
    configFechamento().InventarioFechamento = 1;
    operador.responda(mrOk);  // FECHINV.PEMU not found: its warning
    std::unique_ptr<FechamentoCaixa> logica = IniciarFechamentoCaixa(2000022);
    ASSERT_TRUE(logica);
    auto* forma = new TfrmVendas_Fechamento_Caixa(std::move(logica));
    forma->show();
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(forma, tamanho);
        EXPECT_TRUE(ControlesForaDaJanela(forma).isEmpty()) << ControlesForaDaJanela(forma).join(", ").toStdString();
        EXPECT_TRUE(RotulosCortados(forma).isEmpty()) << RotulosCortados(forma).join(", ").toStdString();
    }
    ASSERT_TRUE(forma->ListaP()->isVisible());
    ASSERT_EQ(forma->ListaP()->rowCount(), 3);
    EXPECT_EQ(forma->ListaP()->item(0, 0)->text(), "AGUA MINERAL");
    forma->ListaP()->setCurrentCell(0, 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(forma->ListaP(), &enter);
    forma->Valor()->setText("6");
    QCoreApplication::sendEvent(forma->Valor(), &enter);
    EXPECT_EQ(forma->ListaP()->item(0, 5)->text(), "6,00");
    EXPECT_EQ(forma->ListaP()->item(0, 6)->text(), "-1,00");
    EXPECT_EQ(forma->ListaP()->currentRow(), 1);
    for (int r = 1; r < 3; ++r) {
        forma->Valor()->setText(r == 1 ? "12" : "0");
        QCoreApplication::sendEvent(forma->Valor(), &enter);
    }
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QCoreApplication::sendEvent(forma, &f4);
    EXPECT_EQ(forma->logica().pagina, FechamentoCaixa::Pagina::Encerrantes);
    EXPECT_TRUE(forma->Bicos()->isVisible());
    forma->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The automation's reading from its database: a nozzle whose reading fails stays unread (its
// system totalizer is not passed off as read) and is named when the closing checks the reading.
TEST_F(FechamentoTest, LeituraDaAutomacaoQueFalhaDeixaOBicoNaoLido) {
    PrepareEstacao(estacao.pasta(), 2000023);
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000023);
    ASSERT_TRUE(f);
    configFechamento().AutomacaoBombas = true;
    // The automation database knows nozzle 2 (address 02) only.
    SimuladorAutomacao simulador;
    ASSERT_NO_FATAL_FAILURE(ligueAutomacao(simulador, {{"02", 552}}, *f));
    f->LeiaEncerrantesAutomacao();
    desligueAutomacao();
    EXPECT_EQ(f->BicosLidos, QStringList{"2"});
    EXPECT_EQ(f->Bicos[0].Lido, "1.100,000");
    EXPECT_EQ(f->Bicos[1].Lido, "552,000");
    EXPECT_EQ(f->Bicos[1].Diferenca, "2,000 L");
    operador.responda(mrNo);
    EXPECT_TRUE(f->VerifiqueEncerrantesNaoLidos());
    EXPECT_TRUE(ultimaMensagem().contains(QString::fromUtf8("1 bico de abastecimento (nº 1) não foi lido")))
        << ultimaMensagem().toStdString();
}

// With the automation's reading on, the nozzles are read once, as soon as their list takes the
// keyboard: the first F4 then finds every nozzle read and asks nothing about them.
TEST_F(FechamentoTest, TheNozzlesAreReadWhenTheirListFirstTakesTheKeyboard) {
    PrepareEstacao(estacao.pasta(), 2000024);
    std::unique_ptr<FechamentoCaixa> logica = IniciarFechamentoCaixa(2000024);
    ASSERT_TRUE(logica);
    configFechamento().AutomacaoBombas = true;
    configFechamento().LeituraEncerrantesFechamento = true;
    SimuladorAutomacao simulador;
    ASSERT_NO_FATAL_FAILURE(ligueAutomacao(simulador, {{"01", 1102}, {"02", 550}}, *logica));
    FechamentoCaixa& f = *logica;
    auto* forma = new TfrmVendas_Fechamento_Caixa(std::move(logica));
    forma->show();
    forma->activateWindow();
    forma->Bicos()->setFocus();
    EXPECT_TRUE(EspereAte([&] {
        QCoreApplication::processEvents();
        return f.BicosLidos.size() == 2;
    }, 10000)) << f.BicosLidos.join(',').toStdString();
    EXPECT_EQ(f.Bicos[0].Lido, "1.102,000");
    EXPECT_TRUE(f.LeituraAutomaticaFeita);
    // Once: a nozzle typed afterwards is not read over again when the list comes back.
    f.BicosLidos.removeAll("1");
    forma->Bicos()->clearFocus();
    forma->Bicos()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.BicosLidos, QStringList{"2"});
    desligueAutomacao();
    forma->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The cash a totalizer difference brings in is what its coupon registers, to the cent: the litres
// sold by their amount, the quantity the till finds for it and that quantity at the printer.
TEST(ValorDiferencaEncerranteTest, CaixaEsperadoEhOQueOCupomRegistra) {
    struct Caso {
        const char *litros, *preco, *impressora, *documento;
    };
    const Caso casos[] = {
        {"5,0000", "5,8990", "29,5000", "29,5000"},    // the demo: 5,001 l registered
        {"0,2010", "5,8990", "1,1900", "1,1900"},
        {"12,3500", "5,8990", "72,8500", "72,8500"},
        {"1,0000", "7,9990", "8,0100", "8,0000"},      // 1,001 l: the printer rounds up a cent
        {"9999,2000", "5,8990", "58985,2900", "58985,2800"},  // 9 999 l and 0,201 l
        {"9999,0500", "5,8990", "58984,1000", "58984,4000"},  // the rest of a decilitre unsold
        {"25000,5000", "5,8990", "147477,9500", "147477,9500"},
        {"3,3330", "4,1230", "13,7400", "13,7400"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.litros + std::string(" x ") + c.preco);
        const Valor litros = TextoToValor4Dec(c.litros), preco = TextoToValor4Dec(c.preco);
        EXPECT_EQ(ValorToTexto4Dec(ValorCupomDiferenca(litros, preco, false)), c.impressora);
        EXPECT_EQ(ValorToTexto4Dec(ValorCupomDiferenca(litros, preco, true)), c.documento);
        // Each item's quantity reaches its amount, and one thousandth less would not.
        for (const Valor q : ItensDiferencaEncerrante(litros)) {
            const ItemDiferencaEncerrante item = ItemDiferencaPeloValor(q, preco);
            EXPECT_GE(item.quantidade.vezes(preco), item.valor);
            EXPECT_LT((item.quantidade - Valor::deBruto(10)).vezes(preco), item.valor);
        }
    }
}

TEST(ReducaoEncerranteTest, SeisDigitosDaParteInteira) {
    EXPECT_EQ(ValorToTexto3Dec(ReduzaEncerranteSeisDigitos(TextoToValor3Dec("3098765,250"))), "98765,250");
    EXPECT_EQ(ValorToTexto3Dec(ReduzaEncerranteSeisDigitos(TextoToValor3Dec("1000015,000"))), "15,000");
    EXPECT_EQ(ValorToTexto3Dec(ReduzaEncerranteSeisDigitos(TextoToValor3Dec("999990,000"))), "999990,000");
}

}  // namespace

// The totalizer-difference alert: nothing before its ten seconds, then the manager's password;
// three wrong ones cancel the closing, the right one is logged. Above 1 000 litres in MG, RJ and
// SC the password takes the day's suffix; at exactly 1 000 it does not.
TEST_F(FechamentoTest, AlertaDeDiferencaDeEncerrantePedeASenhaDoGerente) {
    const Valor mil = Valor::deInteiro(1000);
    AlertaDiferencaEncerrante a(99999, 99999, "GER1", TextoToValor3Dec("12,5"), TextoToValor3Dec("1012,5"), mil);
    EXPECT_EQ(a.lAtencao, QString::fromUtf8("SR(a). CAIXA, ATENÇÃO :"));
    EXPECT_EQ(a.Bico, QString::fromUtf8("0 - (NÃO IDENTIFICADO)"));
    EXPECT_EQ(a.Diferenca, "12,500");
    EXPECT_EQ(a.EncerranteAutomacao, "1.012,500");
    a.digiteSenha("ger1");
    a.F4();
    a.Esc();
    EXPECT_FALSE(a.fechado());
    EXPECT_FALSE(a.cancelarVisivel());
    for (int i = 0; i < AlertaDiferencaEncerrante::Segundos; ++i) {
        EXPECT_TRUE(a.textoBotao().startsWith("Leia atentamente a mensagem acima. Aguarde... "));
        a.Timer();
    }
    EXPECT_EQ(a.textoBotao(), "F4 - Prosseguir com o fechamento do caixa");
    EXPECT_TRUE(a.cancelarVisivel());
    const QString arquivo = caminho(frmMain().PastaLog, "AUTORIZACAO VENDA FECHAMENTO CAIXA.LOG");
    QFile::remove(arquivo);
    a.F4();
    EXPECT_TRUE(a.autorizado());
    QStringList log;
    ASSERT_TRUE(CarregueArquivoTexto(arquivo, log));
    ASSERT_EQ(log.size(), 12);
    EXPECT_EQ(log[4], QString::fromUtf8("BICO                                  : 0 - (NÃO IDENTIFICADO)"));
    EXPECT_EQ(log[7], QString::fromUtf8("DIFERENÇA APURADA (L/M3)              : 12,500"));

    AlertaDiferencaEncerrante b(99999, 99999, "GER1", mil, mil, mil);
    for (int i = 0; i < AlertaDiferencaEncerrante::Segundos; ++i) b.Timer();
    QString invalida, maximo;
    for (int i = 0; i < AlertaDiferencaEncerrante::MaximoFalhas; ++i) {
        anoteDialogo(invalida);
        if (i + 1 == AlertaDiferencaEncerrante::MaximoFalhas) anoteDialogo(maximo);
        b.digiteSenha("errada");
        b.F4();
        EXPECT_EQ(b.fechado(), i + 1 == AlertaDiferencaEncerrante::MaximoFalhas);
    }
    EXPECT_FALSE(b.autorizado());
    EXPECT_TRUE(invalida.startsWith(QString::fromUtf8("SENHA DE AUTORIZAÇÃO INVÁLIDA!"))) << invalida.toStdString();
    EXPECT_TRUE(maximo.startsWith(QString::fromUtf8("Máximo de tentativas atingido!"))) << maximo.toStdString();

    struct Caso {
        const char* uf;
        const char* diferenca;
        bool sufixo;
    };
    const Caso casos[] = {{"MG", "1000,000", false}, {"MG", "1000,001", true}, {"SC", "2000,000", true},
                          {"SP", "2000,000", false}, {"M", "2000,000", false}};
    for (const Caso& c : casos) {
        frmMain().UF = QString::fromLatin1(c.uf);
        AlertaDiferencaEncerrante x(1, 1, "GER1", TextoToValor3Dec(c.diferenca), mil, mil);
        EXPECT_EQ(x.senhaEsperada(),
                  c.sufixo ? "GER1" + SufixoSenhaDiferencaGrande(ReturnDataAtual().left(2).toInt()) : QString("GER1"))
            << c.uf << " " << c.diferenca;
    }
    frmMain().UF.clear();
}

// The printed stock sheets of the fixture's shift: the count sheet of the products page, the
// stock sheet at the opening and now, and the replenishment sheet, in pages of 66 rows.
namespace {

void graveEstoqueBase(int32_t produto, const char* base) {
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, "PRODUTOS.DAT"), RegProduto::Tamanho);
    ASSERT_TRUE(a);
    RegProduto p;
    const int64_t i = BusqueRegistroPorChave(*a, produto, p);
    ASSERT_GE(i, 0);
    p.grave<"ESTOQUEBASE">(TextoToValor(base));
    ASSERT_TRUE(a->posicione(i) && a->grave(p.dados()));
}

void graveEstoqueAtual(int32_t produto, const char* estoque) {
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, "PRODUTOS.DAT"), RegProduto::Tamanho);
    ASSERT_TRUE(a);
    RegProduto p;
    const int64_t i = BusqueRegistroPorChave(*a, produto, p);
    ASSERT_GE(i, 0);
    p.grave<"ESTOQUEATUAL">(TextoToValor(estoque));
    ASSERT_TRUE(a->posicione(i) && a->grave(p.dados()));
}

}  // namespace

TEST_F(FechamentoTest, PlanilhaDeContagemDoFechamento) {
    PrepareEstacao(estacao.pasta(), 2000024);
    cadastros.listaFuncionarios = {{1, false, 1, 10, QStringLiteral("JOSE")}};
    ASSERT_TRUE(SalveListaComControle({QStringLiteral("\xFE" "1\xFE\xFE" "2\xFE\xFE" "1,5\xFE\xFEN\xFE"),
                                       QStringLiteral("\xFE" "210\xFE")},
                                      caminho(frmMain().PastaShare, "FECHINV.PEMU"),
                                      ConstantesVerificacao::ListaOpcoesP1, ConstantesVerificacao::ListaOpcoesP2));
    configFechamento().InventarioFechamento = 1;
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000024);
    ASSERT_TRUE(f && f->contagem());
    ASSERT_EQ(f->contagem()->linhas().size(), 3);
    const QStringList p = GerePlanilhaContagem(*f->contagem(), QStringLiteral("PISTA"), QStringLiteral("JOSE"));
    ASSERT_EQ(p.size(), LinhasPaginaPlanilha);
    const QString traco(80, u'-');
    EXPECT_EQ(p.mid(0, 8),
              QStringList({QString(23, u' ') + "CONTAGEM PARA FECHAMENTO DO TURNO" + QString(13, u' ') + "15/12/2026",
                           QString(34, u' ') + "PISTA - JOSE" + QString(25, u' ') + "10:20:30", QString(80, u'='),
                           "DESCRICAO DO PRODUTO" + QString(31, u' ') + "   CODIGO" + QString(5, u' ') + " ESTOQUE ATUAL",
                           traco, "BALA" + QString(47, u' ') + "00000000000000|___________|_|",
                           "AGUA MINERAL" + QString(39, u' ') + "00000000000000|___________|_|", QString()}));
    EXPECT_EQ(p[62], QString(59, u' ') + QString(20, u'-'));
    EXPECT_EQ(p[63], QString(59, u' ') + "        JOSE");
    EXPECT_EQ(p[65], "PDV - impresso em 15/12/2026 10:20" + QString(38, u' ') + "(PAG.1)");
}

TEST_F(FechamentoTest, PlanilhasDeEstoqueDoTurno) {
    PrepareEstacao(estacao.pasta(), 2000025);
    cadastros.listaFuncionarios = {{1, false, 1, 10, QStringLiteral("JOSE")}};
    const QString blocoAgua = "00000000000000  AGUA MINERAL            ";
    const QString blocoBala = "00000000000000  BALA                    ";
    const QString visto = " |________|_|";
    QStringList p, ecf;
    ASSERT_TRUE(GerePlanilhaEstoque(2000025, {}, false, true, p, ecf));
    ASSERT_EQ(p.size(), LinhasPaginaPlanilha);
    EXPECT_EQ(p[0], QString(48, u' ') + "P L A N I L H A   D E   V E N D A S" + QString(21, u' ') +
                        "(POSICAO NO INICIO DO CAIXA)");
    EXPECT_EQ(p[1], QString(114, u' ') + "RESPONSAVEL.: JOSE");
    EXPECT_EQ(p[2], "DATA.: 15/12/2026 (TER)    TURNO.: PISTA");
    const QString titulos = "CODIGO          DESCRICAO DO PRODUTO      EST.  PRECO    VENDA";
    EXPECT_EQ(p[4], titulos + "    " + titulos);
    EXPECT_EQ(p[5], QString(41, u' ') + "INIC.  UNIT." + QString(54, u' ') + "INIC.  UNIT.");
    EXPECT_EQ(p[7], QString());
    EXPECT_EQ(p[8], QString(53, u' ') + QString::fromUtf8("GRUPO BD 0 NÃO ENCONTRADO!"));
    // The product sold 3 of its 10 at the opening.
    EXPECT_EQ(p[9], blocoAgua + " 10,00   4,50" + visto + blocoBala + " 12,00   0,50" + visto);
    EXPECT_TRUE(p[65].startsWith("VISTO: ___________________________ ") && p[65].endsWith(" (PAG.1)"));
    EXPECT_EQ(p[65].size(), 131);

    ASSERT_TRUE(GerePlanilhaEstoque(2000025, {}, false, false, p, ecf));
    EXPECT_TRUE(p[0].endsWith(QString(34, u' ') + "(POSICAO ATUAL)"));
    EXPECT_EQ(p[9], blocoAgua + " 7,000   4,50" + visto + blocoBala + " 12,00   0,50" + visto);
    EXPECT_EQ(ecf.mid(0, 13), QStringList({"        POSICAO ATUAL DE ESTOQUE        ", "",
                                            "TURNO.......: PISTA                     ",
                                            "RESPONSAVEL.: JOSE                      ",
                                            "DATA........: 15/12/2026 (TER)          ", QString(40, u'='),
                                            "CODIGO         DESCRICAO         ESTOQUE", QString(40, u'-'), "",
                                            QString::fromUtf8("GRUPO BD 0 NÃO ENCONTRADO!"), "",
                                            "00000000000000 AGUA MINERAL          7,0",
                                            "00000000000000 BALA                 12,0"}));

    // The empty cases: a shift not found, no product of the groups asked.
    operador.responda(mrOk).responda(mrOk);
    EXPECT_FALSE(GerePlanilhaEstoque(1999, {}, false, false, p, ecf));
    EXPECT_EQ(ultimaMensagem(), QString::fromUtf8("Não foi possível abrir informações do caixa informado!"));
    EXPECT_FALSE(GerePlanilhaEstoque(2000025, QStringLiteral("\xFE" "9\xFE"), false, false, p, ecf));
    EXPECT_EQ(ultimaMensagem(), "Nenhum produto foi encontrado!");

    // Replenishment: no base stock at all, then only what misses some.
    ASSERT_TRUE(GereReposicaoEstoque({}, false, p));
    ASSERT_EQ(p.size(), LinhasPaginaPlanilha);
    EXPECT_EQ(p[0], QString(29, u' ') +
                        "P L A N I L H A   D E   R E P O S I C A O   D E   E S T O Q U E   B A S E");
    const QString colunas = "CODIGO          DESCRICAO DO PRODUTO             EST.   REPOR  OK";
    EXPECT_EQ(p[2], colunas + " " + colunas);
    EXPECT_EQ(p[9], QString(13, u' ') + "NENHUMA REPOSICAO NECESSARIA. TODOS OS PRODUTOS ESTAO COM ESTOQUE ATUAL "
                                        "IGUAL OU SUPERIOR AO ESTOQUE BASE.");
    graveEstoqueBase(20, "10");
    graveEstoqueBase(21, "5");
    const QString agua = "00000000000000  AGUA MINERAL                      7,0     3,0 |_|";
    ASSERT_TRUE(GereReposicaoEstoque({}, false, p));
    EXPECT_EQ(p[7], agua + " 00000000000000  BALA                             12,0     0,0 |_|");
    ASSERT_TRUE(GereReposicaoEstoque({}, true, p));
    EXPECT_EQ(p[6], QString(53, u' ') + QString::fromUtf8("GRUPO BD 0 NÃO ENCONTRADO!"));
    EXPECT_EQ(p[7], agua);

    // A product without stock only on the sheet of every product.
    graveEstoqueAtual(21, "0");
    ASSERT_TRUE(GerePlanilhaEstoque(2000025, {}, false, false, p, ecf));
    EXPECT_EQ(p[9], blocoAgua + " 7,000   4,50" + visto);
    ASSERT_TRUE(GerePlanilhaEstoque(2000025, {}, true, false, p, ecf));
    EXPECT_EQ(p[9], blocoAgua + " 7,000   4,50" + visto + blocoBala + " 0,000   0,50" + visto);

    // Once the back office sends subgroups, a product is filed under its group, subgroup and
    // family; one the file does not name stays under its group alone, after the named ones.
    const auto grave = [](const char* nome, const QByteArray& bytes) {
        QFile f(caminho(frmMain().PastaDados, QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    RegProdutoSubgrupoFamilia sf;
    sf.grave<"CODIGOPEMU">(200);
    sf.grave<"SUBGRUPO">(5);
    sf.grave<"FAMILIA">(7);
    grave("W6169004SGF.DAT", sf.bytes());
    const auto nome = [](int32_t codigo, const char* descricao) {
        RegCodigoNome n;
        n.grave<"CODIGO">(codigo);
        n.grave<"DESCRICAO">(QString::fromLatin1(descricao));
        return n.bytes();
    };
    grave("W6169004SG.DAT", nome(5, "BEBIDAS"));
    grave("W6169004F.DAT", nome(7, "AGUAS"));
    const QString grupo = QString::fromUtf8("GRUPO BD 0 NÃO ENCONTRADO!");
    ASSERT_TRUE(GerePlanilhaEstoque(2000025, {}, true, false, p, ecf));
    EXPECT_EQ(p[8], QString(44, u' ') + grupo + " > BEBIDAS > AGUAS");
    EXPECT_EQ(p[9], blocoAgua + " 7,000   4,50" + visto);
    EXPECT_EQ(p[10], QString());
    EXPECT_EQ(p[11], QString(53, u' ') + grupo);
    EXPECT_EQ(p[12], blocoBala + " 0,000   0,50" + visto);
    EXPECT_EQ(ecf.mid(8, 8), QStringList({"", grupo + " > BEBIDAS > A", "GUAS", "",
                                           "00000000000000 AGUA MINERAL          7,0", "", grupo, ""}));
    // A product the shift sold goes under its subgroup and family as well.
    ASSERT_TRUE(GerePlanilhaEstoque(2000025, {}, true, true, p, ecf));
    EXPECT_EQ(p[8], QString(44, u' ') + grupo + " > BEBIDAS > AGUAS");
    EXPECT_EQ(p[9], blocoAgua + " 10,00   4,50" + visto);
    // The replenishment sheet keeps the group alone.
    ASSERT_TRUE(GereReposicaoEstoque({}, false, p));
    EXPECT_EQ(p[6], QString(53, u' ') + grupo);
}

// Ctrl+F5, Ctrl+F6 and Ctrl+F10 of the open registers: a shift selected, the employee's access
// where the settings ask for it, the group chosen, then the sheet in the preview.
TEST_F(FechamentoTest, PlanilhasDeEstoquePelaListaDeCaixas) {
    PrepareEstacao(estacao.pasta(), 2000026);
    cadastros.listaFuncionarios = {{1, false, 1, 10, QStringLiteral("JOSE")}};
    ListaCaixasAbertos lista;
    for (const int tecla : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F10})
        EXPECT_TRUE(ListaCaixasAbertos::TeclaPropria(tecla, Qt::ControlModifier));
    operador.responda(mrOk);
    EXPECT_TRUE(lista.FormKeyDown(Qt::Key_F5, Qt::ControlModifier, {}));
    EXPECT_EQ(ultimaMensagem(), QString::fromUtf8("Selecione um caixa válido!"));

    lista.CarregueListaCaixasAbertos();
    int linha = -1;
    for (int i = 0; i < lista.linhas().size(); ++i)
        if (lista.linhas()[i].Turno == 2000026) linha = i;
    ASSERT_GE(linha, 0);
    lista.selecione(linha);
    configCaixa().AcessoAoResumoDoCaixaDesabilitado = true;
    QStringList titulos;
    for (int i = 0; i < 3; ++i)
        operador.conduza(TfrmSenha_Func::NomeForma, [&titulos](QDialog& d) {
            titulos << d.windowTitle();
            return int(mrCancel);
        });
    for (const int tecla : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F10}) lista.FormKeyDown(tecla, Qt::ControlModifier, {});
    EXPECT_FALSE(operador.formas().contains(TfrmShowMemo_ECF::NomeForma));
    EXPECT_EQ(operador.pedidos().size(), 1) << "no group was asked after a refusal";
    EXPECT_EQ(titulos, QStringList({"Acesso ao estoque inicial", QString::fromUtf8("Acesso a reposição de estoque"),
                                    "Acesso ao estoque atual"}));

    configCaixa().AcessoAoResumoDoCaixaDesabilitado = false;
    QStringList mostradas;
    operador.responda(0);  // every group
    operador.conduza(TfrmShowMemo_ECF::NomeForma, [&mostradas](QDialog& q) {
        mostradas = static_cast<TfrmShowMemo_ECF&>(q).logica().linhas();
        return int(mrOk);
    });
    operador.responda(mrNo);  // not on the fiscal printer
    lista.FormKeyDown(Qt::Key_F10, Qt::ControlModifier, {});
    ASSERT_EQ(mostradas.size(), LinhasPaginaPlanilha);
    EXPECT_TRUE(mostradas[0].endsWith("(POSICAO ATUAL)"));

    // F5 of the shift summary: the sheet at the opening, after the group pick.
    ResumoTurno resumo;
    resumo.Turno = 2000026;
    mostradas.clear();
    operador.responda(-1);  // the pick cancelled: nothing shown
    EXPECT_TRUE(resumo.FormKeyDown(Qt::Key_F5));
    EXPECT_TRUE(mostradas.isEmpty());
    operador.responda(0);
    operador.conduza(TfrmShowMemo_ECF::NomeForma, [&mostradas](QDialog& q) {
        mostradas = static_cast<TfrmShowMemo_ECF&>(q).logica().linhas();
        return int(mrOk);
    });
    operador.responda(mrNo);
    EXPECT_TRUE(resumo.FormKeyDown(Qt::Key_F5));
    ASSERT_EQ(mostradas.size(), LinhasPaginaPlanilha);
    EXPECT_TRUE(mostradas[0].endsWith("(POSICAO NO INICIO DO CAIXA)"));
}

namespace {

// The record files a closed shift of the fixture moved, taken away before the next case.
void apagueArquivosFechamento() {
    QFile::remove(caminho(frmMain().PastaDados, "BICOS.DAT"));
    QFile::remove(ArquivoEncerrantesCaixa());
    QFile::remove(ArquivoMedicoesTanques());
}

QString donoFlag(int32_t turno) {
    QString dono;
    int64_t expiracao = 0;
    FLAGS_Ler(ChaveExclusividadeFechamento(turno), expiracao, dono);
    return dono;
}

int64_t g_atrasoFlags = 0;

}  // namespace

// A closing whose hold expired: taken over by another station, it stops with that station's name
// and, leaving, lets the other's hold be; expired and free, or taken and let go meanwhile, it is
// held again and the shift closes.
TEST_F(FechamentoTest, FechamentoQuePerdeuAFlagParaComODonoENaoApagaAFlagDele) {
    GanchosFlags ganchos;
    ganchos.agora = [](Consulta& q) { return BD().FB_DataHoraServidor(q) + Valor::deInteiro(g_atrasoFlags); };
    instaleGanchosFlags(&ganchos);
    struct Caso {
        const char* nome;
        bool outraToma, outraLibera;
        FechamentoCaixa::Fim fim;
        const char* donoDepois;
    };
    const Caso casos[] = {
        {"tomada por outra", true, false, FechamentoCaixa::Fim::Saiu, "PDV07"},
        {"vencida e livre", false, false, FechamentoCaixa::Fim::Fechado, ""},
        {"tomada e largada", true, true, FechamentoCaixa::Fim::Fechado, ""},
    };
    int32_t turno = 2000030;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++turno;
        g_atrasoFlags = 0;
        apagueArquivosFechamento();
        PrepareEstacao(estacao.pasta(), turno);
        std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(turno);
        ASSERT_TRUE(f) << ultimaMensagem().toStdString();
        DigiteEncerrantes(*f);
        g_atrasoFlags = 20 * 60 + 1;
        const QString chave = ChaveExclusividadeFechamento(turno);
        if (caso.outraToma) ASSERT_TRUE(FLAGS_Adquirir(chave, "PDV07", MinutosExclusividadeFechamento));
        if (caso.outraLibera) ASSERT_TRUE(FLAGS_Liberar(chave, "PDV07"));
        QString aviso;
        if (caso.fim == FechamentoCaixa::Fim::Saiu) {
            anoteDialogo(aviso);
        } else {
            declareValores();
            operador.responda(mrYes);
            confirmeValores();
            operador.responda(mrYes);
        }
        if (caso.fim == FechamentoCaixa::Fim::Fechado) operador.responda(mrOk);  // "... FECHADO com sucesso!"
        EXPECT_EQ(f->btnOkClick(), caso.fim) << ultimaMensagem().toStdString();
        f.reset();
        EXPECT_EQ(donoFlag(turno), caso.donoDepois);
        const bool fechado = caso.fim == FechamentoCaixa::Fim::Fechado;
        EXPECT_EQ(valor("select iif(DATA_FECHAMENTO>0,'F','A') from CAIXAS_TOTAL where INDEXFIELD=" +
                        QString::number(turno)),
                  fechado ? "F" : "A");
        if (!fechado) EXPECT_TRUE(aviso.contains("pelo PDV \"PDV07\"")) << aviso.toStdString();
        FLAGS_LiberarTodos(QString());
    }
}

// The totalizer difference is sold once: after its coupon the form comes back (the tank reading
// cancelled, BICOS.DAT unreadable at the last check) and the next F4 neither sells it again nor
// takes the coupon's own cash entry for another station's sale.
TEST_F(FechamentoTest, CupomDaDiferencaEmitidoUmaVezQuandoOFormularioVolta) {
    configFechamento().ImprimirCupomDiferencaEncerrantes = true;
    const QString bicos = caminho(frmMain().PastaDados, "BICOS.DAT");
    struct Caso {
        const char* nome;
        bool medicaoCancelada;
    };
    int32_t turno = 2000040;
    for (const Caso& caso : {Caso{"medicao cancelada", true}, Caso{"BICOS.DAT ilegivel", false}}) {
        SCOPED_TRACE(caso.nome);
        ++turno;
        apagueArquivosFechamento();
        QFile::remove(bicos + ".BAK");
        PrepareEstacao(estacao.pasta(), turno);
        QStringList emitidas;
        servicosFechamento().EmitaCuponsDiferencaEncerrantes = [&](int32_t t, const QStringList& linhas) {
            emitidas += linhas;
            VendaDiferenca(t, linhas);
            if (!caso.medicaoCancelada) QFile::rename(bicos, bicos + ".BAK");
            return 0;
        };
        const auto medicao = servicosFechamento().MedicaoTanques;
        bool cancelar = caso.medicaoCancelada;
        servicosFechamento().MedicaoTanques = [&](int32_t t, QStringList& m) {
            if (std::exchange(cancelar, false)) return false;
            return medicao(t, m);
        };
        std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(turno);
        ASSERT_TRUE(f);
        DigiteEncerrantes(*f);
        declareValores();
        operador.responda(mrYes);
        confirmeValores();
        if (!caso.medicaoCancelada) operador.responda(mrYes).responda(mrOk);
        EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Voltou);
        ASSERT_EQ(emitidas.size(), 1);
        EXPECT_TRUE(emitidas[0].contains(QChar(0xFE) + QString("2,000") + QChar(0xFE))) << emitidas[0].toStdString();
        QFile::rename(bicos + ".BAK", bicos);
        declareValores();
        operador.responda(mrYes);
        confirmeValores();
        operador.responda(mrYes);
        operador.responda(mrOk);  // "Caixa ... FECHADO com sucesso!"
        EXPECT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Fechado) << ultimaMensagem().toStdString();
        EXPECT_EQ(emitidas.size(), 1);
        EXPECT_EQ(Resultado(turno), EsperadoComCupomDiferenca(turno));
        servicosFechamento().MedicaoTanques = medicao;
    }
}

// A compulsory tank reading is stored though the station's own reading at the closing is off.
TEST_F(FechamentoTest, MedicaoObrigatoriaGravadaSemALeituraDaEstacao) {
    PrepareEstacao(estacao.pasta(), 2000050);
    configFechamento().MedicaoAtiva = configFechamento().LerEstoquesAoFecharCaixa = false;
    configFechamento().MedicaoObrigatoriaFechamento = true;
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000050);
    ASSERT_TRUE(f);
    DigiteEncerrantes(*f);
    declareValores();
    operador.responda(mrYes);
    confirmeValores();
    operador.responda(mrYes);
    operador.responda(mrOk);  // "Caixa ... FECHADO com sucesso!"
    ASSERT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Fechado) << ultimaMensagem().toStdString();
    EXPECT_EQ(MedicoesTanquesTurno(2000050), Esperado(2000050).filter("MEDICAO").replaceInStrings("MEDICAO", ""));
}

// A check the database cannot answer stops the closing with a message and the shift stays open;
// so does a final totalizer that cannot be written.
TEST_F(FechamentoTest, VerificacaoSemRespostaDoBancoParaOFechamento) {
    struct Caso {
        const char* nome;
        QStringList quebra, conserta;
        QStringList respostas;  // Yes to the questions, Ok to the messages, the amounts confirmed, before the failure
        FechamentoCaixa::Fim fim;
        const char* mensagem;
    };
    const QString encerrantes = ArquivoEncerrantesCaixa();
    const Caso casos[] = {
        {"lancamentos", {"ALTER TABLE CAIXAS_LANCAMENTOS ALTER COLUMN CODIGO_CAIXA TO CODIGO_CAIXA_X"},
         {"ALTER TABLE CAIXAS_LANCAMENTOS ALTER COLUMN CODIGO_CAIXA_X TO CODIGO_CAIXA"}, {"ok"},
         FechamentoCaixa::Fim::Saiu, "Não foi possível consultar os lançamentos do caixa"},
        {"cupons de outros terminais", {"ALTER TABLE CUPOM_MAIN ALTER COLUMN IDCOPIA TO IDCOPIA_X"},
         {"ALTER TABLE CUPOM_MAIN ALTER COLUMN IDCOPIA_X TO IDCOPIA"}, {"sim", "valores", "sim", "ok"},
         FechamentoCaixa::Fim::Voltou, "Não foi possível consultar no banco de dados as vendas dos terminais"},
        {"encerrantes finais", {}, {}, {"sim", "valores", "sim", "ok", "ok"}, FechamentoCaixa::Fim::Voltou,
         "Não foi possível gravar os encerrantes finais dos bicos"},
    };
    int32_t turno = 2000060;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++turno;
        apagueArquivosFechamento();
        PrepareEstacao(estacao.pasta(), turno);
        std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(turno);
        ASSERT_TRUE(f);
        DigiteEncerrantes(*f);
        rode(caso.quebra);
        // The shift's record of totalizers cannot be written where a folder stands in its place.
        if (caso.quebra.isEmpty()) ASSERT_TRUE(QDir().mkpath(encerrantes));
        if (caso.respostas.size() > 1) declareValores();
        for (const QString& r : caso.respostas)
            if (r == "valores") confirmeValores();
            else operador.responda(r == "sim" ? mrYes : mrOk);
        if (caso.fim == FechamentoCaixa::Fim::Fechado) operador.responda(mrOk);  // "... FECHADO com sucesso!"
        EXPECT_EQ(f->btnOkClick(), caso.fim);
        bool dito = false;
        for (const auto& p : operador.pedidos()) dito = dito || p.texto.contains(QString::fromUtf8(caso.mensagem));
        EXPECT_TRUE(dito) << ultimaMensagem().toStdString();
        f.reset();
        rode(caso.conserta);
        QDir(encerrantes).removeRecursively();
        EXPECT_EQ(valor("select DATA_FECHAMENTO from CAIXAS_TOTAL where INDEXFIELD=" + QString::number(turno)), "0");
    }
}
