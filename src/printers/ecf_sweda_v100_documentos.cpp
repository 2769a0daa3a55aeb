// The older Sweda drivers' day, readings, reports, linked vouchers and non-fiscal documents.
#include "printers/ecf_sweda_v100.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/configuracao_ecf.h"
#include "printers/servicos_driver.h"
#include "printers/swecf.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

namespace swedav100documentos {

QString cmdSwecfDoc(const QString& texto) { return QChar(27) + QStringLiteral(".") + texto + QStringLiteral("}"); }

QStringList copiasSwecf(const QStringList& linhas, int n) {
    QStringList todas = linhas;
    for (int c = 1; c < n; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << linhas;
    return todas;
}

// A date text of the layer as a date; invalid when it is none.
QDate dataSwecf(const QString& texto) { return QDate::fromString(AjusteData(texto.trimmed()), "dd/MM/yyyy"); }

}  // namespace swedav100documentos

using namespace swedav100documentos;

// --- Day and readings ----------------------------------------------------------------------------

uint16_t DriverSwedaSwecf::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    apagueStatus();
    const QString hoje = relogio().agora().date().toString("ddMMyy");
    return comando(porta, cmdSwecfDoc((v03() ? "14" : "14N") + hoje), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    apagueStatus();
    return comando(porta, cmdSwecfDoc(v03() ? "13" : "13N"), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::estadoV10(uint16_t porta, QString& linha) {
    linha.clear();
    return comando(porta, cmdSwecfDoc("28"), v03() ? Retorno::Tomado : Retorno::Mantido, linha);
}

uint16_t DriverSwedaSwecf::LeVariavel(uint16_t porta, const QString&, QString& r) { return estadoV10(porta, r); }

uint16_t DriverSwedaSwecf::DataHoraReducao(uint16_t porta, QString& r) {
    r.clear();
    QString linha;
    if (const uint16_t c = estadoV10(porta, linha); c != 0) return c;
    const QString dia = linha.mid(v03() ? 17 : 20, 1);
    const QDate hoje = relogio().agora().date();
    if (dia == "F" || dia == "N") r = hoje.addDays(-1).toString("dd/MM/yyyy");
    else if (dia == "S") r = hoje.toString("dd/MM/yyyy");
    return 0;
}

uint16_t DriverSwedaSwecf::ReducaoZPendente(uint16_t porta, bool& pendente) {
    pendente = false;
    QString linha;
    if (const uint16_t c = comando(porta, cmdSwecfDoc("28"), Retorno::Tomado, linha); c != 0) return c;
    pendente = linha.mid(v03() ? 7 : 10, 7) == "REDUCAO";
    return 0;
}

uint16_t DriverSwedaSwecf::NumeroSerie(uint16_t porta, QString& r) {
    r.clear();
    QString linha;
    if (const uint16_t c = comando(porta, cmdSwecfDoc(v03() ? "272" : "273"), Retorno::Mantido, linha); c != 0) return c;
    const std::optional<QString> serie = v03() ? campo(linha, 8, 18) : campo(linha, 13, 21);
    if (!serie) return 12;
    r = *serie;
    return 0;
}

uint16_t DriverSwedaSwecf::GrandeTotal(Valor& total) {
    total = {};
    QString linha;
    if (const uint16_t r = comando(frmMain().PortaECF, cmdSwecfDoc("271"), Retorno::Tomado, linha)) return r;
    // The counters' answer ends with its "}": without it the answer was cut.
    const std::optional<Valor> v = RespostaInteira ? driverecf::CampoCentavos(linha, 20, 17) : std::nullopt;
    if (!v) return 12;
    total = *v;
    return 0;
}

uint16_t DriverSwedaSwecf::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_, QChar, QString& r) {
    r.clear();
    QString de, ate;
    if (v03()) {
        de = QString(inicial).remove('/');
        ate = QString(final_).remove('/');
    } else {
        const QDate d1 = dataSwecf(inicial), d2 = dataSwecf(final_);
        if (!d1.isValid() || !d2.isValid()) return 12;
        de = d1.toString("ddMMyy");
        ate = d2.toString("ddMMyy");
    }
    return comando(porta, cmdSwecfDoc("16" + de + ate), Retorno::Mantido, r);
}

uint16_t DriverSwedaSwecf::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_, QChar,
                                                       QString& r) {
    r.clear();
    bool ok1 = false, ok2 = false;
    const int de = inicial.trimmed().toInt(&ok1), ate = final_.trimmed().toInt(&ok2);
    // A counter wider than its field would read another range.
    if (!ok1 || !ok2 || de < 0 || ate < 0 || de > 9999 || ate > 9999) return 12;
    return comando(porta, cmdSwecfDoc("15" + IntToStrZeros(4, de) + IntToStrZeros(4, ate)), Retorno::Mantido, r);
}

uint16_t DriverSwedaSwecf::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                                          QString& r, QStringList& linhas) {
    linhas.clear();
    return LeituraMemoriaFiscalData(porta, inicial, final_, tipo, r);
}

uint16_t DriverSwedaSwecf::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                             QChar tipo, QString& r, QStringList& linhas) {
    linhas.clear();
    return LeituraMemoriaFiscalReducao(porta, inicial, final_, tipo, r);
}

// --- Management report and linked voucher -------------------------------------------------------

uint16_t DriverSwedaSwecf::AbreRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    if (v03()) return AbreComprovanteNaoFiscalVinculado(porta, QString(), 0, r);
    apagueStatus();
    return comando(porta, cmdSwecfDoc("13S"), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    apagueStatus();
    return comando(porta, cmdSwecfDoc((v03() ? "080D" : "080") + texto), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::FechaRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    apagueStatus();
    return comando(porta, cmdSwecfDoc(v03() ? "12" : "08"), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::linhasRelatorio(const QStringList& linhas, int largura) {
    // A line wider than the paper goes on in the next one instead of losing its end.
    for (const QString& linha : driverecf::LinhasNaLargura(linhas, largura)) {
        if (envie(cmdSwecfDoc((v03() ? "080D" : "080") + linha.leftJustified(largura, ' ', true))) != 0) {
            FechaPorta();
            return 11;
        }
        QCoreApplication::processEvents();
    }
    return FechaPorta() ? 0 : 15;
}

uint16_t DriverSwedaSwecf::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& r) {
    r.clear();
    const QStringList todas = copiasSwecf(linhas, qMax(copias, 1));
    apagueStatus();
    if (const uint16_t c = AbreRelatorioGerencial(porta, r); c != 0) return c;
    // The printer told something instead of opening the report: nothing was printed.
    if (!r.isEmpty()) return 12;
    if (!AbrePorta(porta)) return 10;
    if (const uint16_t c = linhasRelatorio(todas, 48); c != 0) return c;
    camada::Pausa(1000);
    return FechaRelatorioGerencial(porta, r);
}

uint16_t DriverSwedaSwecf::AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString&, int numero, QString& r) {
    r.clear();
    apagueStatus();
    if (v03()) return comando(porta, cmdSwecfDoc("19"), Retorno::Tomado, r);
    QString coo = IntToStrZeros(4, numero);
    // Without the coupon's number the printer's last one is the coupon just closed.
    if (numero <= 0) {
        if (const uint16_t c = NumeroCupom(porta, coo); c != 0) return c;
        apagueStatus();
    }
    if (numero > 9999) return 12;
    if (!AbrePorta(porta)) return 10;
    const QString texto = ifs9000i() ? "1900" + coo + IntToStrZeros(2, UltimaFormaPagamento) + QString(20, ' ') + "01" : "1900" + coo;
    if (repita(cmdSwecfDoc(texto), 6, 1000) != 0) {
        FechaPorta();
        return 11;
    }
    if (!FechaPorta()) return 15;
    r = LeArquivoStatus();
    return 0;
}

uint16_t DriverSwedaSwecf::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    apagueStatus();
    const QString linha = texto.isEmpty() ? (v03() ? QStringLiteral("089D1") : QStringLiteral("0891")) : (v03() ? "080D" : "080") + texto;
    return comando(porta, cmdSwecfDoc(linha), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    apagueStatus();
    return comando(porta, cmdSwecfDoc("12"), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::vinculado(uint16_t porta, const QStringList& linhas, int largura) {
    apagueStatus();
    if (!AbrePorta(porta)) return 10;
    for (const QString& linha : driverecf::LinhasNaLargura(linhas, largura)) {
        if (envie(cmdSwecfDoc((v03() ? "080D" : "080") + linha.leftJustified(largura, ' ', true))) != 0) {
            FechaPorta();
            return 11;
        }
        QCoreApplication::processEvents();
    }
    if (!FechaPorta()) return 15;
    camada::Pausa(1000);
    return 0;
}

uint16_t DriverSwedaSwecf::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& linhas,
                                                       int copias, QString& r) {
    r.clear();
    const QStringList todas = copiasSwecf(linhas, qMax(copias, 1));
    if (v03()) {
        if (linhas.size() > 100) return ImprimaRelatorioGerencial(porta, linhas, copias, r);
        if (const uint16_t c = comando(porta, cmdSwecfDoc("19"), Retorno::Nenhum, r); c != 0) return c;
        if (const uint16_t c = vinculado(porta, todas, 48); c != 0) return c;
        return comando(porta, cmdSwecfDoc("12"), Retorno::Nenhum, r);
    }
    QCoreApplication::processEvents();
    camada::Pausa(100);
    if (!AbrePorta(porta)) return 10;
    if (ifs9000i()) {
        if (linhas.size() > 200) return ImprimaRelatorioGerencial(porta, linhas, copias, r);
        if (const uint16_t c = AbreComprovanteNaoFiscalVinculado(porta, forma, coo, r); c != 0) {
            MostreMensagem(QStringLiteral("Erro ao abrir comprovante VINCULADO (%1) ").arg(c) + r);
            return c;
        }
        if (const uint16_t c = vinculado(porta, todas, 40); c != 0) return c;
        QString fim;
        if (const uint16_t c = FechaComprovanteNaoFiscalVinculado(porta, fim); c != 0) {
            MostreMensagem(QStringLiteral("Erro ao fechar comprovante VINCULADO (%1) ").arg(c) + fim);
            return c;
        }
        if (!fim.isEmpty()) r = fim;
        return 0;
    }
    if (envie(cmdSwecfDoc("28")) != 0) {
        FechaPorta();
        return 11;
    }
    if (!FechaPorta()) return 15;
    if (!QFile::exists(caminho(PastaRetornoMP20(), "STATUS.RET"))) return 1;
    r = LeArquivoStatus();
    const QString documento = r.mid(8, 8);
    if (documento != "N.FISCAL" && documento != "LEIT. X ") {
        if (const uint16_t c = AbreRelatorioGerencial(porta, r); c != 0) return c;
        apagueStatus();
    }
    if (linhas.size() > 100) return ImprimaRelatorioGerencial(porta, linhas, copias, r);
    if (const uint16_t c = AbreComprovanteNaoFiscalVinculado(porta, forma, coo, r); c != 0) return c;
    if (const uint16_t c = vinculado(porta, todas, 48); c != 0) return c;
    QString fim;
    if (const uint16_t c = FechaComprovanteNaoFiscalVinculado(porta, fim); c != 0) return c;
    if (!fim.isEmpty()) r = fim;
    return 0;
}

// --- Withdrawal and supply -----------------------------------------------------------------------

uint16_t DriverSwedaSwecf::SangriaSuprimento(uint16_t porta, const QString& tipo, const QString& valor, QString& r) {
    r.clear();
    apagueStatus();
    if (tipo != "SA" && tipo != "SU") return 12;
    const bool suprimento = tipo == "SU";
    // The problems the printer's rules find are failures: nothing was recorded on the printer.
    const std::optional<Valor> v = driverecf::ValorDoTexto(valor);
    if (!v || ArredondeValor(2, *v).bruto() <= 0) {
        r = QStringLiteral("ERRO-VALOR INVÁLIDO");
        return 12;
    }
    const QString digitos = driverecf::Digitos(*v, 2);
    if (digitos.size() > 12) {
        r = QStringLiteral("ERRO-VALOR INVALIDO!");
        return 12;
    }
    const QString campoValor = digitos.rightJustified(12, '0');
    QString passo;
    if (v03()) {
        if (const uint16_t c = comando(porta, cmdSwecfDoc("19"), Retorno::Tomado, passo); c != 0) return c;
        if (!passo.isEmpty()) {
            r = passo;
            return 12;
        }
        if (const uint16_t c = comando(porta, cmdSwecfDoc("07" + QString(suprimento ? "16" : "14") + campoValor), Retorno::Tomado, passo); c != 0)
            return c;
        if (!passo.isEmpty()) {
            r = passo;
            return 12;
        }
        return comando(porta, cmdSwecfDoc("12"), Retorno::Tomado, r);
    }
    const int dinheiro = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
    if (dinheiro < 0 || dinheiro > 99) {
        r = QStringLiteral("ERRO-MODALIDADE DE PAGAMENTO DINHEIRO NAO ENCONTRADA!");
        return 12;
    }
    QString lista;
    if (const uint16_t c = LeTotalizadoresNaoFiscais(porta, lista); c != 0) return c;
    const QString valorNome = suprimento ? QStringLiteral("+SUPRIMENTO.") : QStringLiteral("-SANGRIA.");
    const QString vinculadoNome = suprimento ? QStringLiteral("&<-SUPRIMENTO->") : QStringLiteral("&<<-SANGRIA->>");
    const auto numero = [&lista](const QString& nome) {
        const qsizetype p = lista.indexOf("-" + nome + "]");
        return p >= 2 ? lista.mid(p - 2, 2).toInt() : 0;
    };
    const int totalizadorVinculado = numero(vinculadoNome), totalizadorValor = numero(valorNome);
    if (!lista.contains(valorNome + "]") || !lista.contains(vinculadoNome + "]") || totalizadorVinculado <= 0 || totalizadorValor <= 0) {
        r = suprimento ? QStringLiteral("ERRO-LEGENDA SUPRIMENTO NAO REGISTRADA NO ECF!") : QStringLiteral("ERRO-LEGENDA SANGRIA NAO REGISTRADA NO ECF!");
        return 12;
    }
    if (const uint16_t c = comando(porta, cmdSwecfDoc("19" + IntToStrZeros(2, totalizadorVinculado) + QString(26, ' ')), Retorno::Tomado, passo);
        c != 0)
        return c;
    if (!passo.isEmpty()) {
        r = passo;
        return 12;
    }
    if (const uint16_t c = comando(porta, cmdSwecfDoc("07" + IntToStrZeros(2, totalizadorValor) + campoValor + QString(40, ' ')),
                                   Retorno::Tomado, passo);
        c != 0)
        return c;
    if (!passo.isEmpty()) {
        r = passo;
        return 12;
    }
    if (suprimento) {
        if (const uint16_t c = comando(porta, cmdSwecfDoc("10" + IntToStrZeros(2, dinheiro) + campoValor), Retorno::Nenhum, passo); c != 0)
            return c;
    }
    return comando(porta, cmdSwecfDoc("12NN"), Retorno::Tomado, r);
}
