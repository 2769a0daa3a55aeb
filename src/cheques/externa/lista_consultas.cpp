#include "cheques/externa/lista_consultas.h"

#include "cheques/externa/consulta_externa.h"
#include "cheques/externa/respostas_consulta.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "registry/employees/funcionarios.h"

namespace {

QString fone(Valor v) {
    const QString t = QString::number(v.parteInteira());
    return v.parteInteira() > 0 ? u'(' + t.left(2) + QStringLiteral(") ") + t.mid(2) : QString();
}

// While a load runs, a key that arrives does nothing.
struct Carga {
    explicit Carga(bool& f) : flag(f) { flag = true; }
    ~Carga() { flag = false; }
    bool& flag;
};

}  // namespace

QStringList ListaConsultasExternas::titulos() {
    return {QStringLiteral("Código"), QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("CPF/CNPJ"),
            QStringLiteral("Bco"), QStringLiteral("Ag."), QStringLiteral("Conta"), QStringLiteral("Cheque"),
            QStringLiteral("Valor R$"), QStringLiteral("Resultado"), QStringLiteral("Tel. Residencial"),
            QStringLiteral("Tel. Comercial"), QStringLiteral("Tel. Celular"), QStringLiteral("Consultado por")};
}

bool ListaConsultasExternas::monteLinha(int64_t posicao, LinhaListaConsulta& l) {
    RegIndiceConsultaData e;
    RegConsultaCheque r;
    if (!LeiaIndiceConsulta(posicao, e) || !LeiaConsulta(e.leia<"CODIGO">(), r)) return false;
    const int32_t codigo = r.leia<"CODIGO">();
    QString nome;
    RegFuncionario f;
    if (r.leia<"CODPEMU_FUNCIONARIO">() > 0 && ReturnFuncionario_ByCodigoPemu(r.leia<"CODPEMU_FUNCIONARIO">(), f))
        nome = f.leia<"NOME">().trimmed();
    l.codigo = codigo;
    l.posicao = posicao;
    l.tipoServico = r.leia<"TIPO_SERVICO">();
    l.grau = r.leia<"RESULTADO">();
    // A grade 0 may be an error answer or one not recognised: the kept answer tells.
    if (l.grau == GrauConsulta::OK && (l.tipoServico == 1 || l.tipoServico == 2)) {
        QString resposta;
        if (LeiaRespostaConsulta(codigo, resposta) != LeituraResposta::Lida ||
            GrauExibido(AvalieResposta(l.tipoServico, codigo, resposta)) == GrauConsulta::NaoDisponivel)
            l.grau = GrauConsulta::NaoDisponivel;
    }
    l.celulas = {IntToStrZeros(6, codigo) + u'-' + ReturnCodigoVerificador(QString::number(codigo), 1),
                 AjusteDataAnoDoisDigitos(DiaSerialToData(r.leia<"DATA">())),
                 MinutosToHora(r.leia<"HORA">()),
                 FormateCPFCNPJInt64(r.leia<"CPFCNPJ">()),
                 IntToStrZeros(3, r.leia<"BANCO">()),
                 IntToStrZeros(4, r.leia<"AGENCIA">()),
                 IntToStrZeros(10, r.leia<"CONTA">().parteInteira()),
                 IntToStrZeros(6, r.leia<"NUMERO_CHEQUE">()),
                 ValorToTextoMilhar(2, r.leia<"VALOR">()),
                 TextoGrauConsulta(l.grau),
                 fone(r.leia<"FONE_RESIDENCIAL">()),
                 fone(r.leia<"FONE_COMERCIAL">()),
                 fone(r.leia<"FONE_CELULAR">()),
                 nome};
    return true;
}

void ListaConsultasExternas::limite() {
    if (linhas_.isEmpty()) selecionada_ = -1;
    else selecionada_ = qBound(0, selecionada_, int(linhas_.size()) - 1);
}

void ListaConsultasExternas::carregueUltimaPagina() {
    if (emCarga_) return;
    Carga c(emCarga_);
    linhas_.clear();
    for (int64_t p = QuantidadeIndiceConsultas() - 1; p >= 0 && linhas_.size() < LinhasPorPagina; --p) {
        LinhaListaConsulta l;
        if (monteLinha(p, l)) linhas_.prepend(l);
    }
    selecionada_ = int(linhas_.size()) - 1;
}

void ListaConsultasExternas::carreguePrimeiraPagina() {
    if (emCarga_) return;
    Carga c(emCarga_);
    linhas_.clear();
    for (int64_t p = 0, n = QuantidadeIndiceConsultas(); p < n && linhas_.size() < LinhasPorPagina; ++p) {
        LinhaListaConsulta l;
        if (monteLinha(p, l)) linhas_ << l;
    }
    selecionada_ = linhas_.isEmpty() ? -1 : 0;
}

void ListaConsultasExternas::pagineAbaixo() {
    if (emCarga_ || linhas_.isEmpty() || selecionada_ != linhas_.size() - 1) return;
    Carga c(emCarga_);
    int novas = 0;
    for (int64_t p = linhas_.last().posicao + 1, n = QuantidadeIndiceConsultas(); p < n && novas < LinhasPorPagina; ++p) {
        LinhaListaConsulta l;
        if (!monteLinha(p, l)) continue;
        linhas_ << l;
        ++novas;
        if (linhas_.size() > LinhasPorPagina) linhas_.removeFirst();
    }
    limite();
}

void ListaConsultasExternas::pagineAcima() {
    if (emCarga_ || linhas_.isEmpty() || selecionada_ != 0) return;
    Carga c(emCarga_);
    int novas = 0;
    for (int64_t p = linhas_.first().posicao - 1; p >= 0 && novas < LinhasPorPagina; --p) {
        LinhaListaConsulta l;
        if (!monteLinha(p, l)) continue;
        linhas_.prepend(l);
        ++novas;
        if (linhas_.size() > LinhasPorPagina) linhas_.removeLast();
    }
    limite();
}

void ListaConsultasExternas::desca() {
    if (emCarga_ || linhas_.isEmpty() || selecionada_ != linhas_.size() - 1) return;
    Carga c(emCarga_);
    for (int64_t p = linhas_.last().posicao + 1, n = QuantidadeIndiceConsultas(); p < n; ++p) {
        LinhaListaConsulta l;
        if (!monteLinha(p, l)) continue;
        linhas_ << l;
        if (linhas_.size() > LinhasPorPagina) linhas_.removeFirst();
        break;
    }
    limite();
}

void ListaConsultasExternas::suba() {
    if (emCarga_ || linhas_.isEmpty() || selecionada_ != 0) return;
    Carga c(emCarga_);
    for (int64_t p = linhas_.first().posicao - 1; p >= 0; --p) {
        LinhaListaConsulta l;
        if (!monteLinha(p, l)) continue;
        linhas_.prepend(l);
        if (linhas_.size() > LinhasPorPagina) linhas_.removeLast();
        break;
    }
    limite();
}

bool ListaConsultasExternas::reabra(int linha, const std::function<void(const QString&)>& exibaRelatorio) const {
    if (linha < 0 || linha >= linhas_.size()) return false;
    const LinhaListaConsulta& l = linhas_[linha];
    const int32_t codigo = TextoToInteiro(l.celulas.value(0).section(u'-', 0, 0));
    QString resposta;
    switch (LeiaRespostaConsulta(codigo, resposta)) {
    case LeituraResposta::Ausente: return false;
    case LeituraResposta::Violada: MostreMensagem(QString::fromUtf8(MensagemConsultaViolada)); return false;
    case LeituraResposta::Lida: break;
    }
    if (l.tipoServico != 1 && l.tipoServico != 2) return false;
    ExibaRespostaConsulta(l.tipoServico, codigo, resposta, exibaRelatorio);
    return true;
}
