#pragma once
// A till with the simulated fiscal printer model 11 in-process, two nozzles, a day of coupons and
// a clock that waits move, for the guarded Z and the closing-totalizer reading.
#include "fiscal_teste.h"
#include "cat52/verificador_cat52.h"
#include "ead_openssl.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/relogio.h"
#include "coupon/estado_cupom.h"
#include "fiscal/comandos/comandos_ecf.h"
#include "fiscal/comandos/reducaoz_guardada.h"
#include "fiscal/forms/frmreducaoz_confirmacao.h"
#include "fiscal/zreduction/layouts_reducaoz.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/driver_ecf.h"
#include "printers/ecf_elgin_urano_th.h"
#include "printers/elgin_dll.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/falhas_ecf.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes_z.h"
#include "support/operador_roteirizado.h"
#include "support/operador_sem_tela.h"
#include "support/processo_filho.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>

#include <csignal>
#include <unistd.h>


inline const QString DiaZ = QStringLiteral("10/05/2024");

// A clock whose time moves only when a wait looks at it, a tenth of a second a look: the Z's
// waits pass at once and the moments it writes stay where the test put them.
class RelogioDeEspera final : public Relogio {
public:
    explicit RelogioDeEspera(QDateTime inicio) : inicio_(std::move(inicio)) {}
    QDateTime agora() const override { return inicio_.addMSecs(ms_); }
    bool ajuste(const QDateTime& novo) override {
        inicio_ = novo;
        ms_ = 0;
        return true;
    }
    qint64 milissegundos() const override { return ms_ += 100; }
    void avance(qint64 ms) { ms_ += ms; }

private:
    QDateTime inicio_;
    mutable qint64 ms_ = 0;
};

// A till with the simulated fiscal printer model 11 in-process, two nozzles, a day of coupons, the
// clock at 22:00 of that day and a Z window open all day.
class ReducaoZGuardadaTeste : public FiscalTeste {
protected:
    ReducaoZGuardadaTeste() : relogio_(QDateTime(QDate(2024, 5, 10), QTime(22, 0, 0))) {}
    void SetUp() override {
        prepareProcesso();
        janela(QStringLiteral("00:00"), QStringLiteral("23:59"));
        ECFSimulado ecf(PastaECFSimulado());
        ecf.programaAliquota(Valor::deInteiro(18), false);
        frmMain().NumeroSerieECF = ecf.dados().NumeroSerie;
        for (int i = 1; i <= 2; ++i) {
            RegBico b;
            b.grave<"INDEXFIELD">(i);
            b.grave<"CodigoVenda">(i);
            b.grave<"CodigoPemu">(100 + i);
            b.grave<"Identificacao">(QStringLiteral("GASOLINA %1").arg(i));
            b.grave<"EncerranteAtual">(Valor::deInteiro(1000 * i));
            ASSERT_EQ(GraveBico(b), 0);
        }
        grave({{1, DiaZ, 101, 1, false, {}, {{V("60,00"), V("18,00")}}},
               {2, DiaZ, 102, 1, false, {}, {{V("40,00"), V("18,00")}}}});
    }
    // The process as the till's: its clock, printer model 11 on port 1, the states of the coupon
    // and of the printer anew, the simulated printer's library not loaded yet.
    void prepareProcesso() {
        instaleRelogio(&relogio_);
        instalePausaECF([this](int ms) { relogio_.avance(ms); });
        EstadoMain& e = frmMain();
        e.ModeloECF = 11;
        e.PortaECF = 1;
        e.PortaECFAberta = false;
        e.VersaoSistema = QStringLiteral("5.0.1");
        e.Config.LeituraBombasAtiva = false;
        estadoCupom() = EstadoCupom();
        estadoImpressoraFiscal() = EstadoImpressoraFiscal();
        DescarteBemaFI32Simulada();
    }
    void TearDown() override {
        ImpFiscal_FechaPorta();
        DescarteBemaFI32Simulada();
        instalePassoReducaoZGuardada(nullptr);
        instalePausaECF(nullptr);
        instaleRelogio(nullptr);
        EstadoMain& e = frmMain();
        e.ModeloECF = 0;
        e.PortaECF = 0;
    }
    void janela(const QString& inicio, const QString& fim) {
        estacao.escreva(QStringLiteral("CONFIG.INI"),
                        Codec::paraWin1252(QStringLiteral("[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\n"
                                                          "Horario INICIAL para emissao da reducao Z=") +
                                           inicio + QStringLiteral("\r\nHorario FINAL para emissao da reducao Z=") + fim +
                                           QStringLiteral("\r\n")));
    }
    // A model served through its maker's library on the simulated printer, the Z allowed all day.
    void impressoraDeBiblioteca(int16_t modelo) {
        frmMain().ModeloECF = modelo;
        estacao.escreva(QStringLiteral("CONFIG.INI"),
                        "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n"
                        "Horario INICIAL para emissao da reducao Z=00:00\r\nHorario FINAL para emissao da reducao Z=23:59\r\n");
    }
    // The printer's day: a coupon of 59,00 paid in cash.
    static void cupomPago(ECFSimulado& ecf) {
        ecf.abreCupom("", "", "");
        ecf.vendaItem(ItemECFSimulado{"123", "GASOLINA", "01", "L", TextoToValor3Dec("10"), TextoToValor3Dec("5,9")}, false);
        ecf.iniciaFechamento(Valor());
        ecf.efetuaPagamento("Dinheiro", TextoToValor("59,00"));
        ecf.terminaFechamento("");
    }
    void agora(const QString& data, const QString& hora) {
        relogio_.ajuste(QDateTime(QDate::fromString(data, QStringLiteral("dd/MM/yyyy")),
                                  QTime::fromString(hora, QStringLiteral("hh:mm:ss"))));
    }
    void guarda(const QString& data, const QString& hora, const QString& linha2) {
        GraveArquivoTexto(ArquivoGuardaReducaoZ(),
                          QString::number(DataHoraToSegundos(data, hora).parteInteira()) + QStringLiteral("\r\n") + linha2);
    }
    // The confirmation form answered with its own digit.
    static int confirme(QDialog& d) {
        auto& f = static_cast<TfrmReducaoZ_Confirmacao&>(d);
        return f.logica().tecla(0, QString(f.logica().digito()));
    }
    static int reducoesImpressora() {
        return ECFSimulado(PastaECFSimulado()).dados().CRZ;
    }
    static int registrosProximoCOO() {
        int n = 0;
        VarraArquivo<LayoutProximoCOO>(ArquivoPDV(QStringLiteral("W6169161.DAT")), [&](const RegProximoCOO&, int64_t) {
            ++n;
            return false;
        });
        return n;
    }
    static int registrosHistorico(int32_t dia) {
        int n = 0;
        VarraArquivo(ArquivoPDV(QString::fromLatin1(ArquivoHistoricoEncerrante)), TamanhoRegistroHistoricoEncerrante(),
                     [&](const char* dados, int64_t) {
                         int32_t chave = 0;
                         std::memcpy(&chave, dados, 4);
                         n += chave == dia;
                         return false;
                     });
        return n;
    }
    QStringList logZ() const {
        QFile f(ArquivoLogReducaoZManual());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return Codec::deWin1252(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }

    RelogioDeEspera relogio_;
};

