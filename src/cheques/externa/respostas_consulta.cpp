#include "cheques/externa/respostas_consulta.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/cheque_cmc7.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valor.h"
#include "common/valores.h"

namespace {

const QString Vazio;

QString campo(const QStringList& l, int i) { return i >= 0 && i < l.size() ? l[i] : Vazio; }
int64_t inteiro(const QString& t) {
    bool ok = false;
    const int64_t n = t.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}
bool positivo(const QString& t) { return inteiro(t) > 0; }
// A date only when the field reads as a positive integer.
QString data(const QString& t) { return positivo(t) ? AjusteData(t) : QString(); }
QString zeros(int largura, const QString& t) { return IntToStrZeros(largura, inteiro(t)); }

// The fields received, never read past: complete groups of `tamanho` from `inicio`.
QList<QStringList> grupos(const QStringList& l, int inicio, int tamanho) {
    QList<QStringList> g;
    for (int i = inicio; i + tamanho <= l.size(); i += tamanho) g << l.mid(i, tamanho);
    return g;
}

void tabelaPassagens(const QStringList& passagens, RelatorioConsulta& r) {
    SecaoRelatorioConsulta s;
    s.titulo = QStringLiteral("PASSAGENS COMERCIAIS");
    s.colunas = {QStringLiteral("DATA"), QStringLiteral("NOME DO SÓCIO"), QStringLiteral("OPERADOR")};
    const QString hoje = ReturnDataAtual();
    for (const QStringList& g : grupos(passagens, 7, 6)) {
        s.tabela << QStringList{data(g[0]), g[1], g[4]};
        s.prata << (g[1].contains(QLatin1String("POSTO")) && positivo(g[0]) && AjusteData(g[0]) == hoje);
    }
    r.secoes << s;
}

void relatorioVeriCCF(const RespostaSeparada& sep, RelatorioConsulta& r) {
    const QStringList& p = sep.principal;
    if (!p.isEmpty()) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("INFORMAÇÕES CONSULTADAS");
        s.pares << qMakePair(QStringLiteral("ID. CONSULTA"), campo(p, 3));
        if (p.size() > 5) s.pares << qMakePair(QStringLiteral("DOCUMENTO"), FormateCPFCNPJInt64(Valor::deInteiro(inteiro(p[5]))));
        if (positivo(campo(p, 6))) s.pares << qMakePair(QStringLiteral("NASCIMENTO"), data(p[6]));
        r.secoes << s;
    }
    const QStringList ccf = p.mid(8);
    if (ccf.size() > 10) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("CCF - BANCO CENTRAL");
        s.colunas = {QStringLiteral("EMITENTE"), QStringLiteral("BANCO"), QStringLiteral("AGÊNCIA"),
                     QStringLiteral("QUANT. FUNDOS"), QStringLiteral("DATA FUNDOS")};
        for (const QStringList& g : grupos(ccf, 0, 11)) {
            s.tabela << QStringList{g[0], g[1], g[2], g[5], data(g[6])};
            s.prata << false;
        }
        r.secoes << s;
    }
    if (!sep.passagens.isEmpty()) tabelaPassagens(sep.passagens, r);
}

void par(SecaoRelatorioConsulta& s, const QStringList& l, int maiorCampo, const char* rotulo, const QString& valor) {
    if (l.size() > maiorCampo) s.pares << qMakePair(QString::fromUtf8(rotulo), valor);
}

void relatorioVeriCheck(const RespostaSeparada& sep, RelatorioConsulta& r) {
    const QStringList& p = sep.principal;
    if (!p.isEmpty()) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("INFORMAÇÕES CONSULTADAS");
        par(s, p, 3, "ID. CONSULTA", campo(p, 3));
        par(s, p, 5, "NOME", campo(p, 5));
        par(s, p, 10, "DOCUMENTO", FormateCPFCNPJInt64(Valor::deInteiro(inteiro(campo(p, 10)))));
        par(s, p, 11, "OPÇÃO CONSULTA", campo(p, 11));
        if (p.size() > 21) {
            const QString dados = QStringLiteral("Bco: ") + p[13] + QStringLiteral("  Agência: ") + p[14] +
                                  QStringLiteral("  C/c: ") + zeros(10, p[15]);
            const QString inicial = p[16] + u'-' + p[17], final_ = p[18] + u'-' + p[19];
            if (inicial != final_) {
                s.pares << qMakePair(QStringLiteral("DADOS CHEQUE"), dados)
                        << qMakePair(QStringLiteral("CHEQUE INICIAL"), inicial)
                        << qMakePair(QStringLiteral("CHEQUE FINAL"), final_)
                        << qMakePair(QStringLiteral("CMC7 - INICIAL"), FormateCMC7(p[20]))
                        << qMakePair(QStringLiteral("CMC7 - FINAL"), FormateCMC7(p[21]));
            } else {
                s.pares << qMakePair(QStringLiteral("DADOS CHEQUE"), dados + QStringLiteral("  Cheque: ") + inicial);
            }
        }
        par(s, p, 22, "VALOR R$", ValorToTextoMilhar(2, Valor::deBruto(inteiro(campo(p, 22)) * 100)));
        par(s, p, 23, "DATA VCTO", data(campo(p, 23)));
        if (p.size() > 25) {
            const int64_t area = inteiro(p[24]), numero = inteiro(p[25]);
            QString fone;
            if (area >= 1 && numero > 0) fone = u'(' + QString::number(area) + QStringLiteral(") ") + QString::number(numero);
            else if (numero > 0) fone = QString::number(numero);
            s.pares << qMakePair(QStringLiteral("TELEFONE"), fone);
        }
        par(s, p, 27, "BANCO", campo(p, 27));
        par(s, p, 29, "DATA CONSULTA", data(campo(p, 29)));
        par(s, p, 30, "HORA CONSULTA", AjusteHoraDigitada(campo(p, 30)));
        r.secoes << s;
    }
    const QStringList& confirmei = sep.secao("00 - CONFIRMEI");
    if (!confirmei.isEmpty()) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("CADASTRO NA RECEITA FEDERAL - SITUAÇÃO");
        par(s, confirmei, 1, "NOME", campo(confirmei, 1));
        par(s, confirmei, 2, "NASCIMENTO", data(campo(confirmei, 2)));
        par(s, confirmei, 3, "SITUAÇÃO", campo(confirmei, 3).mid(4));
        r.secoes << s;
    }
    const QStringList& varejo = sep.secao("14 - CHEQUE SEM FUNDOS");
    if (!varejo.isEmpty()) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("CHEQUES SEM FUNDOS - VAREJO = ") + campo(varejo, 1);
        par(s, varejo, 2, "OCORRÊNCIA MAIS RECENTE", data(campo(varejo, 2)));
        par(s, varejo, 3, "NÚMERO DO BANCO", campo(varejo, 3));
        par(s, varejo, 4, "NOME DO BANCO", campo(varejo, 4));
        par(s, varejo, 5, "AGÊNCIA", campo(varejo, 5));
        par(s, varejo, 6, "ORIGEM", campo(varejo, 6));
        par(s, varejo, 7, "SIGLA", campo(varejo, 7));
        par(s, varejo, 8, "NÚMERO DA LOJA OU FILIAL", campo(varejo, 8));
        r.secoes << s;
    }
    const QStringList& bacen = sep.secao("18 - CHEQUES SEM FUNDOS BACEN");
    if (!bacen.isEmpty()) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("CHEQUES SEM FUNDOS BACEN/CCF");
        par(s, bacen, 1, "QUANTIDADE", campo(bacen, 1));
        par(s, bacen, 2, "OCORRÊNCIA MAIS RECENTE", data(campo(bacen, 2)));
        par(s, bacen, 3, "BANCO", campo(bacen, 3));
        par(s, bacen, 4, "AGÊNCIA", campo(bacen, 4));
        par(s, bacen, 5, "NOME DO BANCO", campo(bacen, 5));
        r.secoes << s;
    }
    // The one-row tables show only a section received whole.
    const QStringList& recheque = sep.secao("22 - RECHEQUE");
    if (!recheque.isEmpty()) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("RECHEQUE");
        s.colunas = {QStringLiteral("BCO"), QStringLiteral("AGÊNCIA"), QStringLiteral("CONTA"), QStringLiteral("CHQ INI."),
                     QStringLiteral("CHQ FIN."), QStringLiteral("MOTIVO"), QStringLiteral("DATA"), QStringLiteral("HORA"),
                     QStringLiteral("COD. FONTE"), QStringLiteral("DOCUMENTO")};
        if (recheque.size() >= 11) {
            const QStringList& c = recheque;
            s.tabela << QStringList{zeros(3, c[1]), zeros(4, c[2]), zeros(10, c[3]), zeros(6, c[4]), zeros(6, c[5]), c[6],
                                    positivo(c[7]) ? AjusteDataAnoDoisDigitos(c[7]) : QString(),
                                    AjusteHoraDigitada(c[8]), c[9], positivo(c[10]) ? zeros(10, c[10]) : QString()};
            s.prata << false;
        }
        r.secoes << s;
    }
    const QStringList& contumacia = sep.secao("26 - RECHEQUE");
    if (!contumacia.isEmpty()) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("RECHEQUE (CONTUMÁCIA) OUTRAS OCORRÊNCIAS");
        s.colunas = {QStringLiteral("BANCO"), QStringLiteral("AGÊNCIA"), QStringLiteral("CONTA"), QStringLiteral("CHEQUE INI."),
                     QStringLiteral("CHEQUE FIN."), QStringLiteral("MOTIVO"), QStringLiteral("DATA"), QStringLiteral("CÓDIGO FONTE")};
        if (contumacia.size() >= 9) {
            const QStringList& c = contumacia;
            s.tabela << QStringList{zeros(3, c[1]), zeros(4, c[2]), zeros(10, c[3]), zeros(6, c[4]), zeros(6, c[5]), c[6],
                                    positivo(c[7]) ? AjusteDataAnoDoisDigitos(c[7]) : QString(), c[8]};
            s.prata << false;
        }
        r.secoes << s;
    }
    const QStringList& assinante = sep.secao("30 - TELECONFIRMA ASSINANTE");
    if (!assinante.isEmpty()) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("TELECONFIRMA ASSINANTE");
        s.pares << qMakePair(QString(), campo(assinante, 1).trimmed() == u"N"
                         ? QStringLiteral("DOCUMENTO DO ASSINANTE NÃO CONFERE COM TELEFONE CONSULTADO")
                         : QStringLiteral("DOCUMENTO DO ASSINANTE CONFERE COM TELEFONE CONSULTADO"));
        par(s, assinante, 2, "NOME ASSINANTE", campo(assinante, 2));
        if (assinante.size() > 4) {
            const QString c = assinante[4];
            s.pares << qMakePair(QStringLiteral("CLASSE ASSINANTE"),
                                 c == u"0" ? QStringLiteral("NÃO DEFINIDA")
                                 : c == u"1" ? QStringLiteral("RESIDENCIAL")
                                 : c == u"2" ? QStringLiteral("COMERCIAL") : QString());
        }
        r.secoes << s;
    }
    const QStringList& endereco = sep.secao("32 - TELECONFIRMA ENDEREÇO");
    if (endereco.size() > 4) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("TELECONFIRMA ENDEREÇO");
        QString cep;
        if (positivo(endereco[4])) {
            const QString c = zeros(8, endereco[4]);
            cep = c.left(5) + u'-' + c.mid(5);
        }
        s.pares << qMakePair(QString(), endereco[1] + QStringLiteral(", ") + endereco[2] + QStringLiteral(" - ") +
                                            endereco[3] + QStringLiteral(" - CEP: ") + cep);
        r.secoes << s;
    }
    const QStringList& erro = sep.secao("34 - TELECONFIRMA ERRO");
    if (!erro.isEmpty()) {
        SecaoRelatorioConsulta s;
        s.titulo = QStringLiteral("TELECONFIRMA ERRO");
        static const char* const Erros[] = {
            "DDD/TELEFONE NÃO ENCONTRADO", "CONFIRMAÇÃO DE TELEFONE NÃO DISPONÍVEL NO MOMENTO",
            "TELEFONE PÚBLICO, CELULAR OU OUTRA CONCESSIONÁRIA", "PESQUISA DE TELEFONE NÃO AUTORIZADA",
            "TELEFONE NÃO AUTORIZADO PARA DIVULGAÇÃO"};
        const int64_t n = inteiro(campo(erro, 1));
        if (n >= 1 && n <= 5) s.pares << qMakePair(QString(), QString::fromUtf8(Erros[n - 1]));
        r.secoes << s;
    }
    const QStringList& passagens = sep.secao("WFP505");
    if (!passagens.isEmpty()) tabelaPassagens(passagens, r);
}

}  // namespace

const char* const MarcadoresVeriCheck[QuantidadeSecoesVeriCheck] = {
    "WFP505", "44 - RECHEQUE ONLINE", "34 - TELECONFIRMA ERRO", "32 - TELECONFIRMA ENDEREÇO",
    "30 - TELECONFIRMA ASSINANTE", "28 - RECHEQUE", "26 - RECHEQUE", "24 - RECHEQUE", "22 - RECHEQUE",
    "20 - CHEQUE SEM FUNDOS BACEN/CCF", "18 - CHEQUES SEM FUNDOS BACEN", "16 - CHEQUE SEM FUNDOS",
    "14 - CHEQUE SEM FUNDOS", "06 - PENDENCIA INTERNA", "04 - PENDENCIA INTERNA", "02 - NADA CONSTA",
    "00 - CONFIRMEI"};

const QStringList& RespostaSeparada::secao(const char* marcador) const {
    static const QStringList nenhuma;
    for (int i = 0; i < QuantidadeSecoesVeriCheck; ++i)
        if (qstrcmp(MarcadoresVeriCheck[i], marcador) == 0) return secoes[size_t(i)];
    return nenhuma;
}

QString TextoGrauConsulta(int16_t grau) {
    switch (grau) {
    case GrauConsulta::OK: return QStringLiteral("OK");
    case GrauConsulta::Atencao: return QStringLiteral("ATENÇÃO");
    case GrauConsulta::Consta: return QStringLiteral("CONSTA");
    default: return QStringLiteral("(N/D)");
    }
}

QString LimpeResposta(const QString& resposta) {
    QString t;
    t.reserve(resposta.size());
    for (QChar c : resposta) {
        const char16_t u = c.unicode();
        if (u < 32 || u == 127 || (u > 247 && u != 0xFE)) continue;
        t += c;
    }
    return t.trimmed();
}

QStringList SepareTextoMaiusculo(const QString& texto) {
    QStringList campos = texto.split(u';');
    if (!campos.isEmpty() && campos.last().trimmed().isEmpty()) campos.removeLast();
    for (QString& c : campos) c = c.trimmed().toUpper();
    return campos;
}

namespace {

// The error answer, or an empty answer: nothing else is read.
bool separeComum(const QString& resposta, RespostaSeparada& r, QString& limpa) {
    limpa = LimpeResposta(resposta);
    r.vazia = limpa.isEmpty();
    if (r.vazia) return true;
    if (limpa.contains(QLatin1String("WFP599"))) {
        r.erro = true;
        r.textoErro = campo(SepareTextoMaiusculo(limpa), 6);
        return true;
    }
    return false;
}

}  // namespace

RespostaSeparada SepareRespostaVeriCCF(const QString& resposta) {
    RespostaSeparada r;
    QString limpa;
    if (separeComum(resposta, r, limpa) || !limpa.contains(QLatin1String("WFP509"))) return r;
    r.reconhecida = true;
    const QStringList campos = SepareTextoMaiusculo(limpa);
    qsizetype i = 0;
    while (i < campos.size() && !campos[i].contains(QLatin1String("WFP505"))) ++i;
    r.principal = campos.mid(0, i);
    r.passagens = campos.mid(i);
    return r;
}

RespostaSeparada SepareRespostaVeriCheck(const QString& resposta) {
    RespostaSeparada r;
    QString limpa;
    if (separeComum(resposta, r, limpa) || !limpa.contains(QLatin1String("WFP529"))) return r;
    r.reconhecida = true;
    const QStringList campos = SepareTextoMaiusculo(limpa);
    r.principal = campos.mid(0, 32);
    int atual = -1;
    for (const QString& c : campos) {
        for (int k = 0; k < QuantidadeSecoesVeriCheck; ++k) {
            if (atual == k || c.contains(QString::fromUtf8(MarcadoresVeriCheck[k]))) {
                atual = k;
                r.secoes[size_t(k)] << c;
            }
        }
    }
    return r;
}

bool PassagemPostoHoje(const QStringList& passagens) {
    const QString hoje = ReturnDataAtual();
    for (int i = 7; passagens.size() - i >= 2; i += 6)
        if (passagens[i + 1].contains(QLatin1String("POSTO")) && positivo(passagens[i]) && AjusteData(passagens[i]) == hoje)
            return true;
    return false;
}

int16_t AvalieRespostaVeriCCF(const RespostaSeparada& r) {
    return PassagemPostoHoje(r.passagens) ? GrauConsulta::Atencao : GrauConsulta::OK;
}

int16_t AvalieRespostaVeriCheck(const RespostaSeparada& r) {
    const QStringList& confirmei = r.secao("00 - CONFIRMEI");
    if (!confirmei.isEmpty() && !campo(confirmei, 3).startsWith(QLatin1String("02 -"))) return GrauConsulta::Consta;
    for (const char* s : {"04 - PENDENCIA INTERNA", "14 - CHEQUE SEM FUNDOS", "18 - CHEQUES SEM FUNDOS BACEN", "22 - RECHEQUE"})
        if (!r.secao(s).isEmpty()) return GrauConsulta::Consta;
    if (!r.secao("26 - RECHEQUE").isEmpty() || !r.secao("34 - TELECONFIRMA ERRO").isEmpty()) return GrauConsulta::Atencao;
    const QStringList& assinante = r.secao("30 - TELECONFIRMA ASSINANTE");
    if (!assinante.isEmpty() && campo(assinante, 1) == u"N") return GrauConsulta::Atencao;
    if (PassagemPostoHoje(r.secao("WFP505"))) return GrauConsulta::Atencao;
    return GrauConsulta::OK;
}

CoresGrau CoresDoGrau(int16_t grau) {
    switch (grau) {
    case GrauConsulta::Atencao: return {QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0xFF, 0xA4), Qt::black};
    case GrauConsulta::Consta: return {QColor(0x80, 0x00, 0x00), QColor(0xBE, 0x7E, 0x7E), Qt::white};
    // Nothing graded: grey, never the approval's green.
    case GrauConsulta::NaoDisponivel: return {QColor(0x80, 0x80, 0x80), QColor(0xE0, 0xE0, 0xE0), Qt::black};
    default: return {QColor(0x00, 0x80, 0x00), QColor(0xC1, 0xFF, 0xC1), Qt::black};
    }
}

AvaliacaoResposta AvalieResposta(int tipoServico, int32_t codigo, const QString& resposta) {
    AvaliacaoResposta a;
    a.relatorio.codigo = codigo;
    a.relatorio.tipoServico = tipoServico;
    a.relatorio.titulo = tipoServico == 2 ? QStringLiteral("CONSULTA DE CHEQUE - VERICHECK")
                                          : QStringLiteral("CONSULTA DE CHEQUE - REDE PROTEGE");
    const QDateTime agora = relogio().agora();
    a.relatorio.geradoEm = QStringLiteral("GERADO EM ") + agora.toString(QStringLiteral("dd/MM/yyyy")) +
                           QStringLiteral(" ÀS ") + agora.toString(QStringLiteral("HH:mm"));
    if (resposta.size() > TamanhoMaximoResposta) {
        a.recusada = true;
        a.relatorio.grau = GrauExibido(a);
        return a;
    }
    QString sem = resposta;
    sem.remove(u'\r').remove(u'\n').remove(QChar(0x0C));
    if (tipoServico == 2) {
        a.separada = SepareRespostaVeriCheck(sem);
        if (!a.separada.erro) a.grau = AvalieRespostaVeriCheck(a.separada);
        if (!a.separada.erro) relatorioVeriCheck(a.separada, a.relatorio);
    } else {
        a.separada = SepareRespostaVeriCCF(sem);
        if (!a.separada.erro) a.grau = AvalieRespostaVeriCCF(a.separada);
        if (!a.separada.erro) relatorioVeriCCF(a.separada, a.relatorio);
    }
    a.relatorio.grau = GrauExibido(a);
    return a;
}

int16_t GrauExibido(const AvaliacaoResposta& a) {
    if (a.recusada || a.separada.erro || !a.separada.reconhecida) return GrauConsulta::NaoDisponivel;
    return a.grau;
}

QString RelatorioConsulta::texto() const {
    QStringList l;
    l << QStringLiteral("CÓDIGO DA CONSULTA: ") + IntToStrZeros(8, codigo) << titulo << geradoEm
      << QStringLiteral("GRAU: ") + TextoGrauConsulta(grau);
    for (const SecaoRelatorioConsulta& s : secoes) {
        l << QStringLiteral("[") + s.titulo + QStringLiteral("]");
        for (const auto& p : s.pares) l << (p.first.isEmpty() ? p.second : p.first + QStringLiteral(": ") + p.second);
        if (!s.colunas.isEmpty()) l << QStringLiteral("| ") + s.colunas.join(QStringLiteral(" | ")) + QStringLiteral(" |");
        for (int i = 0; i < s.tabela.size(); ++i)
            l << (s.prata.value(i) ? QStringLiteral("* ") : QStringLiteral("| ")) + s.tabela[i].join(QStringLiteral(" | ")) +
                     QStringLiteral(" |");
    }
    return l.join(u'\n');
}

QString ArquivoRelatorioConsulta(int32_t codigo) {
    return caminho(frmMain().PastaTemp, IntToStrZeros(8, codigo) + QStringLiteral(".PDF"));
}
