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

QString textoRecusaSw(RecusaECF r) {
    switch (r) {
    case RecusaECF::DocumentoAberto: return QStringLiteral("OPERACAO NAO ENCERRADA");
    case RecusaECF::AliquotaNaoProgramada: return QStringLiteral("ALIQUOTA NAO PROGRAMADA");
    case RecusaECF::FormaNaoProgramada: return QStringLiteral("MODALIDADE DE PAGAMENTO NAO PROGRAMADA");
    case RecusaECF::FimPapel: return QStringLiteral("FIM DE PAPEL");
    case RecusaECF::TipoParametro:
    case RecusaECF::NumeroParametros: return QStringLiteral("PARAMETRO INVALIDO");
    default: return QStringLiteral("COMANDO NAO EXECUTADO");
    }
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

SerSwedaSimulada::SerSwedaSimulada(const QString& pasta, GeracaoSweda geracao) : LigacaoECFSimulado(pasta), geracao_(geracao) {}

bool SerSwedaSimulada::AbrePortaSerial(int, int) { return conectada(); }

QStringList SerSwedaSimulada::totalizadores() const {
    QStringList t;
    if (geracao_ == GeracaoSweda::V03) {
        for (const TotalizadorECFSimulado& n : ecf_->dados().NaoFiscais) t << n.nome;
        while (t.size() > 13) t.removeLast();
        while (t.size() < 13) t << QString();
        return t << QStringLiteral("-SANGRIA.") << QString() << QStringLiteral("+SUPRIMENTO.");
    }
    t << QStringLiteral("&<<-SANGRIA->>") << QStringLiteral("-SANGRIA.") << QStringLiteral("&<-SUPRIMENTO->") << QStringLiteral("+SUPRIMENTO.");
    for (const TotalizadorECFSimulado& n : ecf_->dados().NaoFiscais) t << n.nome;
    return t;
}

QString SerSwedaSimulada::aceite(const QString& dados) const { return dados.isEmpty() ? QStringLiteral(".+00000") : ".+" + dados + '}'; }

QString SerSwedaSimulada::EnviaComando(const QString& comando) {
    bool respondeu = true;
    const QString r = resposta(comando, respondeu);
    return respondeu ? r : QStringLiteral(".-P006");
}

QString SerSwedaSimulada::resposta(const QString& comando, bool& respondeu) {
    respondeu = false;
    if (!conectada()) return {};
    const QString legivel = QString(comando).replace(QChar(27), QStringLiteral("<ESC>"));
    const FalhaComandoECF f = receba(legivel, geracao_ == GeracaoSweda::IFS7000 ? "SERSWEDA" : "SWECF");
    if (f == FalhaComandoECF::SemResposta) return {};
    respondeu = true;
    const bool antiga = geracao_ != GeracaoSweda::IFS7000;
    const auto recusa = [&](int codigo, const QString& texto) {
        return QStringLiteral(".-%1").arg(codigo, 4, 10, QChar('0')) + (antiga ? texto : QString()) + '}';
    };
    if (f != FalhaComandoECF::Nenhuma) return recusa(1, QStringLiteral("COMANDO NAO EXECUTADO"));
    if (!comando.startsWith(QChar(27)) || comando.mid(1, 1) != "." || !comando.endsWith('}'))
        return recusa(2, QStringLiteral("COMANDO INVALIDO"));
    const QString corpo = comando.mid(2, comando.size() - 3);
    // The numbers of three characters first.
    static const QStringList tres{"271", "272", "273", "293", "294", "295", "296", "297", "298", "299", "29A", "29B", "29C", "29D"};
    const QString numero = tres.contains(corpo.left(3)) ? corpo.left(3) : corpo.left(2);
    StatusECF s = ecf_->sucesso();
    QString r = responda(numero, corpo.mid(numero.size()), s);
    if (!s.executado()) return recusa(codigoRecusaSw(s.recusa), textoRecusaSw(s.recusa));
    // The older printers tell a roll near its end before the acceptance.
    if (antiga && ecf_->falhas().poucoPapel) r = ".-P335" + r;
    return textoLido(numero, r);
}

QString SerSwedaSimulada::estado() const {
    const EstadoECFSimulado& e = ecf_->dados();
    const QDateTime agora = ecf_->agora();
    const QString subtotal = centavosSw(ecf_->subtotal() + e.Ajuste, 12);
    const QChar verao = e.HorarioVerao ? 'S' : 'N';
    if (geracao_ == GeracaoSweda::IFS7000) {
        const QChar documento = e.Documento == DocumentoECF::Livre ? 'C' : e.Documento == DocumentoECF::Relatorio ? 'R' : 'V';
        // The open document at 10, the subtotal at 22, date, time and daylight saving from 47.
        return ".+2800000" + QString(documento) + QString(11, '0') + subtotal + QString(13, '0') + agora.toString("ddMMyy") +
               agora.toString("hhmm") + verao + '}';
    }
    QString t = QStringLiteral(".+28") + QString(53, '0');
    const auto ponha = [&t](int posicao, const QString& texto) { t.replace(posicao - 1, texto.size(), texto); };
    const bool cupom = e.Documento == DocumentoECF::Cupom || e.Documento == DocumentoECF::Pagamento;
    const QString dia = ecf_->reducaoZFeitaHoje() ? QStringLiteral("S") : QStringLiteral("N");
    if (geracao_ == GeracaoSweda::V03) {
        if (cupom) ponha(7, "P");
        else if (ecf_->reducaoZPendente()) ponha(8, "REDUCAO");
        ponha(18, dia);
        ponha(31, subtotal);
        ponha(54, QString(verao));
        return t + '}';
    }
    if (cupom) ponha(10, "P");
    else if (e.Documento == DocumentoECF::Relatorio) ponha(9, "LEIT. X ");
    else if (e.Documento == DocumentoECF::Vinculado || documentoNaoFiscal_) ponha(9, "N.FISCAL");
    else if (ecf_->reducaoZPendente()) ponha(11, "REDUCAO");
    ponha(21, dia);
    ponha(34, subtotal);
    ponha(57, QString(verao));
    return t + (cupom ? QStringLiteral("OPERACAO NAO ENCERRADA}") : QStringLiteral("}"));
}

QString SerSwedaSimulada::partesTabela(const QString& numero, StatusECF& s) {
    const EstadoECFSimulado& e = ecf_->dados();
    const bool v03 = geracao_ == GeracaoSweda::V03;
    const auto slot = [&](int i) {
        const auto& a = e.Aliquotas;
        if (v03) {
            if (i >= a.size()) return QStringLiteral("   ") + QString(13, '0');
            return QString(a[i].iss ? 'S' : 'T') + IntToStrZeros(2, i + 1) + QString(5, '0') + centavosSw(a[i].taxa, 4) + QString(4, '0');
        }
        if (i >= a.size()) return QStringLiteral("   0000");
        return QString(a[i].iss ? 'S' : 'T') + IntToStrZeros(2, i + 1) + centavosSw(a[i].taxa, 4);
    };
    const auto formas = [&](int de, int n) {
        QString t;
        for (int i = de; i < de + n; ++i) t += e.FormasPagamento.value(i).nome.leftJustified(15, ' ', true);
        return t;
    };
    const QStringList tot = totalizadores();
    const auto nomes = [&](int de, int n) {
        QString t;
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
        t = v03 ? ".+297" + QString(2, '0') + nomes(0, 8) : ".+297" + QString(32, '0') + nomes(0, 6);
    } else {
        // The parts after the first, eight names each; the IFS7000 has no ESC ".29B}" and the V0.3
        // only two more parts.
        const QStringList partes = geracao_ == GeracaoSweda::IFS7000 ? QStringList{"298", "299", "29A", "29C", "29D"}
                                   : v03                             ? QStringList{"298", "299"}
                                                                     : QStringList{"298", "299", "29A", "29B", "29C", "29D"};
        const int p = int(partes.indexOf(numero));
        if (p < 0) {
            s = ecf_->recuse(RecusaECF::ComandoInexistente);
            return {};
        }
        const int primeiro = v03 ? 8 : 6;
        t = ".+" + numero + QString(2, '0') + nomes(primeiro + p * 8, !v03 && p == partes.size() - 1 ? 4 : 8);
    }
    return t + '}';
}

QString SerSwedaSimulada::linha(const QString& texto, StatusECF& s) {
    const EstadoECFSimulado& e = ecf_->dados();
    if (pendente19_) {
        pendente19_ = false;
        const QList<PagamentoECFSimulado>& pagos = e.PagamentosUltimoCupom;
        const bool aposCupom = e.COOUltimoCupom > 0 && e.COOUltimoCupom == e.COO && !pagos.isEmpty() &&
                               pagos.last().forma.compare(e.FormasPagamento.value(0).nome, Qt::CaseInsensitive) != 0;
        s = aposCupom ? ecf_->abreVinculado(pagos.last().forma, e.COOUltimoCupom) : ecf_->abreRelatorio(1);
        if (!s.executado()) return {};
    }
    if (e.Documento == DocumentoECF::Relatorio) s = ecf_->imprimaRelatorio(texto);
    else if (e.Documento == DocumentoECF::Vinculado) s = ecf_->imprimaVinculado(texto);
    else s = ecf_->recuse(RecusaECF::NaoExecutado);
    return aceite();
}

QStringList SerSwedaSimulada::linhasMensagem(const QString& d) const {
    QStringList linhas;
    if (geracao_ == GeracaoSweda::IFS7000) {
        for (qsizetype i = 2; i + 41 <= d.size(); i += 41) linhas << d.mid(i + 1, 40).trimmed();
        return linhas;
    }
    if (geracao_ == GeracaoSweda::V10) {
        // Only the lines with text, each of 40 characters but the last.
        const QString t = d.mid(d.startsWith("SN") ? 2 : 1);
        for (qsizetype i = 0; i < t.size(); i += 41) linhas << t.mid(i + 1, 40).trimmed();
        return linhas;
    }
    // Eight lines, the empty ones a lone "0": a line before the last with text is whole.
    qsizetype i = 0;
    for (int restantes = 8; restantes > 0 && i < d.size(); --restantes) {
        const qsizetype resto = d.size() - i;
        const qsizetype n = resto >= 41 + (restantes - 1) ? 41 : resto - (restantes - 1);
        linhas << d.mid(i + 1, n - 1).trimmed();
        i += qMax<qsizetype>(n, 1);
    }
    while (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

QString SerSwedaSimulada::responda(const QString& numero, const QString& d, StatusECF& s) {
    const EstadoECFSimulado& e = ecf_->dados();
    const bool v03 = geracao_ == GeracaoSweda::V03, antiga = geracao_ != GeracaoSweda::IFS7000;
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
        // The plain sale of the older printers gives its price with two decimals; its markers say so.
        const int casasPreco = QStringLiteral("^!@)").contains(d.at(41)) ? 2 : 3;
        if (!digitosSw(d.mid(13, 7), 3, i.quantidade) || !digitosSw(d.mid(20, 9), casasPreco, i.preco))
            return recuse(RecusaECF::TipoParametro);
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
        if (pendente19_) {
            pendente19_ = false;
            documentoNaoFiscal_ = true;
            formaNaoFiscal_.clear();
        }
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
        // A blank line of a voucher: ESC ".0891}" (V1.0), ESC ".089D1}" (V0.3).
        if (antiga && d.startsWith('9')) return linha(QStringLiteral(" "), s);
        return linha(d.mid(v03 && d.startsWith("0D") ? 2 : 1).trimmed(), s);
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
        const bool fechaNaoFiscal = documentoNaoFiscal_ && (d == "NN" || (v03 && d.isEmpty()));
        if (fechaNaoFiscal) {
            documentoNaoFiscal_ = false;
            const QString nome = totalizadores().value(naoFiscal_ - 1);
            const QString forma = formaNaoFiscal_.isEmpty() ? e.FormasPagamento.value(0).nome : formaNaoFiscal_;
            if (nome.startsWith('-')) return faca(ecf_->sangria(valorNaoFiscal_));
            if (nome.startsWith('+')) return faca(ecf_->suprimento(valorNaoFiscal_, forma));
            return faca(ecf_->recebimentoNaoFiscal(v03 ? naoFiscal_ : naoFiscal_ - 4, valorNaoFiscal_, forma));
        }
        if ((d == "NN" || (antiga && d.isEmpty())) && e.Documento == DocumentoECF::Vinculado) return faca(ecf_->fechaVinculado());
        if (antiga && d.isEmpty()) {
            if (e.Documento == DocumentoECF::Relatorio) return faca(ecf_->fechaRelatorio());
            if (pendente19_) {
                pendente19_ = false;
                return aceite();
            }
            return recuse(RecusaECF::NaoExecutado);
        }
        const bool fechamento = geracao_ == GeracaoSweda::IFS7000 ? d.startsWith("NN") : geracao_ == GeracaoSweda::V10 ? d.startsWith('N') || d.startsWith("SN") : true;
        if (!fechamento || e.Documento != DocumentoECF::Pagamento) return recuse(RecusaECF::NaoExecutado);
        return faca(ecf_->terminaFechamento(linhasMensagem(d).join('\n')));
    }
    if (numero == "13") {
        if (d == "N" || (v03 && d.isEmpty())) return faca(ecf_->leituraX());
        if (d != "S" || v03) return recuse(RecusaECF::TipoParametro);
        s = ecf_->leituraX();
        if (s.executado()) s = ecf_->abreRelatorio(1);
        return aceite();
    }
    if (numero == "14") {
        // The older printers take today's date after the letter (V0.3 without it).
        const QString data = v03 ? d : d.mid(1);
        if ((!v03 && !d.startsWith('N')) || (antiga ? data.size() != 6 : !data.isEmpty())) return recuse(RecusaECF::TipoParametro);
        return faca(ecf_->reducaoZ());
    }
    if (numero == "15" || numero == "16") {
        FaixaMemoriaFiscal f;
        if (numero == "15") {
            f.porData = false;
            f.inicial = d.left(4).toInt();
            f.final_ = d.mid(4, 4).toInt();
        } else if (v03) {
            f.dataInicial = QDate::fromString(d.left(8), "ddMMyyyy");
            f.dataFinal = QDate::fromString(d.mid(8, 8), "ddMMyyyy");
        } else {
            f.dataInicial = QDate::fromString(d.left(6), "ddMMyy").addYears(100);
            f.dataFinal = QDate::fromString(d.mid(6, 6), "ddMMyy").addYears(100);
        }
        return faca(ecf_->leituraMemoriaFiscal(f, true));
    }
    if (numero == "17") {
        ajuste_ = {};
        return faca(ecf_->abreCupom(d, {}, {}));
    }
    if (numero == "18") return aceite();
    if (numero == "19") {
        // A voucher on a coupon: its number, and the payment form where the printer takes one.
        if (d.startsWith("00") && (d.size() == 8 || (d.size() == 6 && antiga) || (d.size() == 30 && antiga))) {
            // The V1.0 driver may have opened a report first: the voucher's lines go on in it.
            if (antiga && e.Documento == DocumentoECF::Relatorio) return aceite();
            const QList<PagamentoECFSimulado>& pagos = e.PagamentosUltimoCupom;
            // Without the form: the last payment in another form than the first (cash).
            QString forma = pagos.isEmpty() ? QString() : pagos.last().forma;
            for (const PagamentoECFSimulado& p : pagos)
                if (p.forma.compare(e.FormasPagamento.value(0).nome, Qt::CaseInsensitive) != 0) forma = p.forma;
            if (d.size() != 6) forma = e.FormasPagamento.value(d.mid(6, 2).toInt() - 1).nome;
            return faca(ecf_->abreVinculado(forma, d.mid(2, 4).toInt()));
        }
        if (e.Documento != DocumentoECF::Livre || documentoNaoFiscal_ || pendente19_) return recuse(RecusaECF::DocumentoAberto);
        if (v03 && d.isEmpty()) {
            pendente19_ = true;
            return aceite();
        }
        if (!totalizadores().value(d.left(2).toInt() - 1).startsWith('&')) return recuse(RecusaECF::TotalizadorNaoProgramado);
        documentoNaoFiscal_ = true;
        formaNaoFiscal_.clear();
        return aceite();
    }
    if (numero == "271") {
        // The date of the last reduction at 8, the coupon number at 14 and again at 121, the grand total at 20.
        const QDate z = e.DataUltimaReducao;
        const QString coo = IntToStrZeros(4, e.COO);
        const QString t = ".+27100" + (z.isValid() ? z.toString("ddMMyy") : QStringLiteral("000000")) + coo + "00" + centavosSw(e.GrandeTotal, 17);
        return t + QString(120 - t.size(), '0') + coo + '}';
    }
    if (numero == "272") return ".+272" + QString(2, '0') + e.NumeroSerie.right(11) + '}';
    if (numero == "273") return ".+273" + QString(7, '0') + e.NumeroSerie.right(9) + '}';
    if (numero == "28") return estado();
    if (numero.startsWith("29")) return partesTabela(numero, s);
    if (numero == "33") {
        // V1.0: kind, number, rate; V0.3: "T", number, the rate's digits in 5, the rate, "0000".
        const QString taxa = v03 ? d.mid(8, 4) : d.mid(3, 4);
        if ((d.size() != (v03 ? 16 : 7)) || !digitosSw(taxa, 2, v)) return recuse(RecusaECF::TipoParametro);
        return faca(ecf_->programaAliquota(v, d.startsWith('S')));
    }
    if (numero == "36") {
        if ((d == "S") == e.HorarioVerao) return aceite();
        return faca(ecf_->programaHorarioVerao());
    }
    if (numero == "38") return aceite();
    if (numero == "39") {
        if (!antiga) return faca(ecf_->programaFormaPagamento(d.trimmed()));
        for (qsizetype i = 0; i < d.size(); i += 15) {
            const QString nome = d.mid(i, 15).trimmed();
            if (nome.isEmpty()) continue;
            s = ecf_->programaFormaPagamento(nome);
            if (!s.executado()) return {};
        }
        return aceite();
    }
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
