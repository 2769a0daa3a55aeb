#include "printers/simulador/sersweda_simulada.h"

#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"

#include <QThread>

#include <memory>
#include <stdexcept>

namespace serswedasimulada {

// Digits with casas implied decimals as a value; false when they are no digits.
bool digitosSw(const QString& t, int casas, Valor& v) {
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (!c.isDigit()) return false;
    int64_t n = t.toLongLong();
    for (int i = casas; i < 4; ++i) n *= 10;
    v = Valor::deBruto(n);
    return true;
}

QString centavosSw(Valor v, int largura) {
    const int64_t c = v.bruto() / 100;
    return IntToStrZeros(largura, c < 0 ? -c : c);
}

int codigoRecusaSw(RecusaECF r) {
    switch (r) {
    case RecusaECF::TipoParametro:
    case RecusaECF::NumeroParametros: return 2;
    case RecusaECF::DocumentoAberto: return 5;
    case RecusaECF::AliquotaNaoProgramada: return 7;
    case RecusaECF::FormaNaoProgramada: return 8;
    case RecusaECF::FimPapel: return 9;
    default: return 1;
    }
}

}  // namespace serswedasimulada

using namespace serswedasimulada;

SerSwedaSimulada::SerSwedaSimulada(const QString& pasta) : LigacaoECFSimulado(pasta) {}

bool SerSwedaSimulada::AbrePortaSerial(int, int) { return conectada(); }

QStringList SerSwedaSimulada::totalizadores() const {
    QStringList t{QStringLiteral("&<<-SANGRIA->>"), QStringLiteral("-SANGRIA."), QStringLiteral("&<-SUPRIMENTO->"),
                  QStringLiteral("+SUPRIMENTO.")};
    for (const TotalizadorECFSimulado& n : ecf_->dados().NaoFiscais) t << n.nome;
    return t;
}

QString SerSwedaSimulada::aceite(const QString& dados) const { return dados.isEmpty() ? QStringLiteral(".+00000") : ".+" + dados + '}'; }

QString SerSwedaSimulada::EnviaComando(const QString& comando) {
    if (!conectada()) return QStringLiteral(".-P006");
    const QString legivel = QString(comando).replace(QChar(27), QStringLiteral("<ESC>"));
    const FalhaComandoECF f = ecf_->receba(legivel);
    if (ecf_->falhas().excecao) throw std::runtime_error("SERSWEDA: falha da biblioteca");
    if (ecf_->falhas().atrasoMs > 0) QThread::msleep(ulong(ecf_->falhas().atrasoMs));
    switch (f) {
    case FalhaComandoECF::SemResposta: return QStringLiteral(".-P006");
    case FalhaComandoECF::NAK:
    case FalhaComandoECF::Erro: return QStringLiteral(".-0001}");
    case FalhaComandoECF::Nenhuma: break;
    }
    if (!comando.startsWith(QChar(27)) || comando.mid(1, 1) != "." || !comando.endsWith('}')) return QStringLiteral(".-0002}");
    const QString corpo = comando.mid(2, comando.size() - 3);
    // The numbers of three characters first.
    static const QStringList tres{"271", "272", "273", "293", "294", "295", "296", "297", "298", "299", "29A", "29B", "29C", "29D"};
    const QString numero = tres.contains(corpo.left(3)) ? corpo.left(3) : corpo.left(2);
    StatusECF s = ecf_->sucesso();
    QString resposta = responda(numero, corpo.mid(numero.size()), s);
    if (!s.executado()) return QStringLiteral(".-%1}").arg(codigoRecusaSw(s.recusa), 4, 10, QChar('0'));
    if (ecf_->falhas().ruido == QLatin1String("CORTE")) resposta = resposta.left(resposta.size() / 2);
    return resposta;
}

QString SerSwedaSimulada::responda(const QString& numero, const QString& d, StatusECF& s) {
    const EstadoECFSimulado& e = ecf_->dados();
    const auto recuse = [&](RecusaECF r) {
        s = ecf_->recuse(r);
        return QString();
    };
    const auto faca = [&](StatusECF r) {
        s = r;
        return aceite();
    };
    Valor v;
    if (numero == "01") {
        if (d.size() != 68) return recuse(RecusaECF::NumeroParametros);
        ItemECFSimulado i;
        i.codigo = d.left(13);
        i.descricao = d.mid(42, 23).trimmed();
        const QString aliquota = d.mid(65, 3).trimmed();
        if (!digitosSw(d.mid(13, 7), 3, i.quantidade) || !digitosSw(d.mid(20, 9), 3, i.preco)) return recuse(RecusaECF::TipoParametro);
        if (aliquota == "F") i.aliquota = QStringLiteral("FF");
        else if (aliquota == "I") i.aliquota = QStringLiteral("II");
        else if (aliquota == "N") i.aliquota = QStringLiteral("NN");
        else i.aliquota = aliquota.mid(1);
        return faca(ecf_->vendaItem(i, false));
    }
    if (numero == "02") return digitosSw(d.mid(10), 2, v) ? faca(ecf_->descontoItem(int(e.Itens.size()), v)) : recuse(RecusaECF::TipoParametro);
    if (numero == "03") {
        if (!digitosSw(d.mid(10, 12), 2, v) || e.Documento != DocumentoECF::Cupom) return recuse(RecusaECF::NaoExecutado);
        ajuste_ = -v;
        return aceite();
    }
    if (numero == "11") {
        if (!digitosSw(d.mid(6, 11), 2, v) || e.Documento != DocumentoECF::Cupom) return recuse(RecusaECF::NaoExecutado);
        ajuste_ = v;
        return aceite();
    }
    if (numero == "04") return d.isEmpty() ? faca(ecf_->cancelaItemAnterior()) : faca(ecf_->cancelaItem(d.toInt()));
    if (numero == "05") return faca(ecf_->cancelaCupom());
    if (numero == "07") {
        if (!documentoNaoFiscal_ || !digitosSw(d.mid(2, 12), 2, v)) return recuse(RecusaECF::NaoExecutado);
        naoFiscal_ = d.left(2).toInt();
        valorNaoFiscal_ = v;
        return aceite();
    }
    if (numero == "08") {
        if (d.isEmpty()) {
            if (e.Documento == DocumentoECF::Relatorio) return faca(ecf_->fechaRelatorio());
            return e.Documento == DocumentoECF::Vinculado ? aceite() : recuse(RecusaECF::NaoExecutado);
        }
        const QString linha = d.mid(1).trimmed();
        if (e.Documento == DocumentoECF::Relatorio) return faca(ecf_->imprimaRelatorio(linha));
        if (e.Documento == DocumentoECF::Vinculado) return faca(ecf_->imprimaVinculado(linha));
        return recuse(RecusaECF::NaoExecutado);
    }
    if (numero == "10") {
        if (documentoNaoFiscal_) {
            formaNaoFiscal_ = e.FormasPagamento.value(d.left(2).toInt() - 1).nome;
            return aceite();
        }
        if (e.Documento == DocumentoECF::Cupom) {
            const StatusECF inicio = ecf_->iniciaFechamento(ajuste_);
            ajuste_ = {};
            if (!inicio.executado()) return recuse(inicio.recusa);
        }
        for (qsizetype i = 0; i + 14 <= d.size(); i += 14) {
            const int forma = d.mid(i, 2).toInt();
            if (forma < 1 || forma > e.FormasPagamento.size() || !digitosSw(d.mid(i + 2, 12), 2, v)) return recuse(RecusaECF::FormaNaoProgramada);
            const StatusECF p = ecf_->efetuaPagamento(e.FormasPagamento[forma - 1].nome, v);
            if (!p.executado()) return recuse(p.recusa);
        }
        return aceite();
    }
    if (numero == "12") {
        if (d == "NN" && documentoNaoFiscal_) {
            documentoNaoFiscal_ = false;
            const QString nome = totalizadores().value(naoFiscal_ - 1);
            if (nome.startsWith('-')) return faca(ecf_->sangria(valorNaoFiscal_));
            if (nome.startsWith('+')) return faca(ecf_->suprimento(valorNaoFiscal_, formaNaoFiscal_.isEmpty() ? e.FormasPagamento.value(0).nome : formaNaoFiscal_));
            return faca(ecf_->recebimentoNaoFiscal(naoFiscal_ - 4, valorNaoFiscal_, formaNaoFiscal_.isEmpty() ? e.FormasPagamento.value(0).nome : formaNaoFiscal_));
        }
        if (d == "NN" && e.Documento == DocumentoECF::Vinculado) return faca(ecf_->fechaVinculado());
        if (!d.startsWith("NN") || e.Documento != DocumentoECF::Pagamento) return recuse(RecusaECF::NaoExecutado);
        QStringList linhas;
        for (qsizetype i = 2; i + 41 <= d.size(); i += 41) linhas << d.mid(i + 1, 40).trimmed();
        return faca(ecf_->terminaFechamento(linhas.join('\n')));
    }
    if (numero == "13") {
        if (d == "N") return faca(ecf_->leituraX());
        if (d != "S") return recuse(RecusaECF::TipoParametro);
        s = ecf_->leituraX();
        if (s.executado()) s = ecf_->abreRelatorio(1);
        return aceite();
    }
    if (numero == "14") return d == "N" ? faca(ecf_->reducaoZ()) : recuse(RecusaECF::TipoParametro);
    if (numero == "15" || numero == "16") {
        FaixaMemoriaFiscal f;
        if (numero == "15") {
            f.porData = false;
            f.inicial = d.left(4).toInt();
            f.final_ = d.mid(4, 4).toInt();
        } else {
            f.dataInicial = QDate::fromString(d.left(6), "ddMMyy").addYears(100);
            f.dataFinal = QDate::fromString(d.mid(6, 6), "ddMMyy").addYears(100);
        }
        return faca(ecf_->leituraMemoriaFiscal(f, true));
    }
    if (numero == "17") {
        ajuste_ = {};
        return faca(ecf_->abreCupom({}, {}, {}));
    }
    if (numero == "19") {
        if (d.startsWith("00") && d.size() == 8) {
            const int forma = d.mid(6, 2).toInt();
            return faca(ecf_->abreVinculado(e.FormasPagamento.value(forma - 1).nome, d.mid(2, 4).toInt()));
        }
        if (e.Documento != DocumentoECF::Livre || documentoNaoFiscal_) return recuse(RecusaECF::DocumentoAberto);
        if (!totalizadores().value(d.left(2).toInt() - 1).startsWith('&')) return recuse(RecusaECF::TotalizadorNaoProgramado);
        documentoNaoFiscal_ = true;
        formaNaoFiscal_.clear();
        return aceite();
    }
    if (numero == "271") {
        const QDate z = e.DataUltimaReducao;
        return ".+27100" + (z.isValid() ? z.toString("ddMMyy") : QStringLiteral("000000")) + IntToStrZeros(4, e.COO) + "00" +
               centavosSw(e.GrandeTotal, 17) + '}';
    }
    if (numero == "273") return ".+273" + QString(7, '0') + e.NumeroSerie.right(9) + '}';
    if (numero == "28") {
        const QDateTime agora = ecf_->agora();
        const QChar documento = e.Documento == DocumentoECF::Livre ? 'C' : e.Documento == DocumentoECF::Relatorio ? 'R' : 'V';
        // The open document at 10, the subtotal at 22, date, time and daylight saving from 47.
        return ".+2800000" + QString(documento) + QString(11, '0') + centavosSw(ecf_->subtotal() + e.Ajuste, 12) +
               QString(13, '0') + agora.toString("ddMMyy") + agora.toString("hhmm") + (e.HorarioVerao ? 'S' : 'N') + '}';
    }
    if (numero.startsWith("29")) {
        const auto slot = [&](int i) {
            const auto& a = e.Aliquotas;
            if (i >= a.size()) return QStringLiteral("   0000");
            return QString(a[i].iss ? 'S' : 'T') + IntToStrZeros(2, i + 1) + centavosSw(a[i].taxa, 4);
        };
        const auto formas = [&](int de, int n) {
            QString t;
            for (int i = de; i < de + n; ++i) t += e.FormasPagamento.value(i).nome.leftJustified(15, ' ', true);
            return t;
        };
        const auto nomes = [&](int de, int n) {
            QString t;
            const QStringList tot = totalizadores();
            for (int i = de; i < de + n; ++i) t += tot.value(i).leftJustified(15, ' ', true);
            return t;
        };
        QString t;
        if (numero == "293") {
            t = ".+293" + QString(43, '0');
            for (int i = 0; i < 4; ++i) t += slot(i);
        } else if (numero == "294") {
            t = ".+294" + QString(2, '0');
            for (int i = 4; i < 11; ++i) t += slot(i);
        } else if (numero == "295") {
            t = ".+295" + QString(2, '0');
            for (int i = 11; i < 15; ++i) t += slot(i);
            t += formas(0, 3);
        } else if (numero == "296") {
            t = ".+296" + QString(2, '0') + formas(3, 7);
        } else if (numero == "297") {
            t = ".+297" + QString(32, '0') + nomes(0, 6);
        } else {
            static const QStringList partes{"298", "299", "29A", "29C", "29D"};
            const int p = int(partes.indexOf(numero));
            if (p < 0) return recuse(RecusaECF::ComandoInexistente);
            t = ".+" + numero + QString(2, '0') + nomes(6 + p * 8, p == 4 ? 4 : 8);
        }
        return t + '}';
    }
    if (numero == "36") {
        if ((d == "S") == e.HorarioVerao) return aceite();
        return faca(ecf_->programaHorarioVerao());
    }
    if (numero == "39") return faca(ecf_->programaFormaPagamento(d.trimmed()));
    return recuse(RecusaECF::ComandoInexistente);
}

// --- The library in use -------------------------------------------------------------------------

namespace {

struct InstaladaSerSweda {
    BibliotecaSerSweda* instalada = nullptr;
    std::unique_ptr<SerSwedaSimulada> simulada;
    QString pasta;
};

InstaladaSerSweda& serSweda() {
    static InstaladaSerSweda b;
    return b;
}

}  // namespace

BibliotecaSerSweda* bibliotecaSerSweda() {
    InstaladaSerSweda& b = serSweda();
    if (b.instalada) return b.instalada;
    if (!DispositivoECFSimulado()) return nullptr;
    const QString pasta = PastaECFSimulado();
    if (!b.simulada || b.pasta != pasta) {
        b.simulada = std::make_unique<SerSwedaSimulada>(pasta);
        b.pasta = pasta;
    }
    return b.simulada.get();
}

void instaleBibliotecaSerSweda(BibliotecaSerSweda* biblioteca) {
    InstaladaSerSweda& b = serSweda();
    b.instalada = biblioteca;
    if (!biblioteca) {
        b.simulada.reset();
        b.pasta.clear();
    }
}
