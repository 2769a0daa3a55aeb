#include "pdvserver/arquivo/atendimento_lancamentos.h"

#include "cash/lancamentos.h"
#include "cash/turnos.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "data/servidor_arquivo/requisicao_arquivo.h"
#include "pdvserver/arquivo/servidor_arquivo.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString arquivoDiario(const QString& base) { return caminho(PastaControleServidor(), base + QStringLiteral(".JRN")); }

struct DiarioLancamento {
    QString id;
    int32_t turno = 0;
    int quantidade = -1;
    QByteArray registro;
};

bool leiaDiario(const QString& base, DiarioLancamento& d) {
    QStringList linhas;
    if (LeiaArquivoTexto(arquivoDiario(base), linhas) != LeituraArquivo::Ok) return false;
    for (const QString& l : linhas) {
        const QString valor = l.mid(l.indexOf(u'=') + 1);
        if (l.startsWith(QLatin1String("ID="))) d.id = valor;
        else if (l.startsWith(QLatin1String("TURNO="))) d.turno = valor.toInt();
        else if (l.startsWith(QLatin1String("QUANTIDADE="))) d.quantidade = valor.toInt();
        else if (l.startsWith(QLatin1String("REGISTRO="))) d.registro = QByteArray::fromHex(valor.toLatin1());
    }
    return d.quantidade >= 0 && d.registro.size() == RegLancamentoCaixa::Tamanho;
}

bool graveDiario(const QString& base, const DiarioLancamento& d) {
    const QString texto = QStringLiteral("ID=") + d.id + QStringLiteral("\r\nTURNO=") + QString::number(d.turno) +
                          QStringLiteral("\r\nQUANTIDADE=") + QString::number(d.quantidade) +
                          QStringLiteral("\r\nREGISTRO=") + QString::fromLatin1(d.registro.toHex()) +
                          QStringLiteral("\r\n");
    return SubstituaArquivo(arquivoDiario(base), texto.toLatin1());
}

// The shift's entries; a file not made yet holds none.
bool leiaLancamentos(int32_t turno, QList<RegLancamentoCaixa>& lista) {
    if (LeiaLancamentosTurno(turno, lista)) return true;
    lista.clear();
    return turno < PrimeiroCodigoTurnoTabela && !QFileInfo::exists(ArquivoLancamentos());
}

}  // namespace

QString ArquivoRegistroLancamentoRequisicao(const QString& x) {
    return caminho(PastaRequisicoesServidor(), QStringLiteral("CAIXAS_LANCAMENTOS") + x + QStringLiteral(".REG"));
}

AtendimentoArquivo AtendaSaveCaixasLancamentos(const QString& base, const QString& x) {
    const QString erro = QStringLiteral("ERRO (SERVER)");
    const QString arquivo = encontreArquivo(ArquivoRegistroLancamentoRequisicao(x));
    if (QFileInfo(arquivo).size() != RegLancamentoCaixa::Tamanho)
        return {4, {erro, QStringLiteral("Versão do banco de dados do PDV originário da informação diferente do PDV "
                                         "servidor!")}};
    RegLancamentoCaixa r;
    {
        auto f = abraArquivoRegistros(arquivo, RegLancamentoCaixa::Tamanho, ModoAbertura::Leitura);
        if (!f || !f->posicione(0) || !f->leia(r.dados())) return {1, {erro, QStringLiteral("Erro desconhecido!")}};
    }
    // Tills hand only the entries of the older shifts, kept in the record file, to the server.
    if (r.chave() >= PrimeiroCodigoTurnoTabela)
        return {1, {erro, QStringLiteral("Lançamentos do caixa ") + QString::number(r.chave()) +
                              QStringLiteral(" são gravados no banco de dados!")}};
    QList<RegLancamentoCaixa> antes;
    if (!leiaLancamentos(r.chave(), antes))
        return {2, {erro, QStringLiteral("Erro ao ler os lançamentos do caixa ") + QString::number(r.chave()) + u'!'}};
    DiarioLancamento d{LeiaIdRequisicaoEmAtendimento(), r.chave(), int(antes.size()), r.bytes()};
    if (!graveDiario(base, d))
        return {2, {erro, QStringLiteral("Erro ao registrar o lançamento em atendimento!")}};
    PassoServidorArquivo("antes_lancamento");
    // Into this machine's file, never through the channel: the server is where entries end.
    const int codigo = GraveRegistroOrdenado(ArquivoLancamentos(), r, true);
    PassoServidorArquivo("depois_lancamento");
    if (codigo != 0) {
        QFile::remove(arquivoDiario(base));
        return {codigo, {erro, QStringLiteral("Erro ") + QString::number(codigo) +
                                   QStringLiteral(" ao salvar informaçõoes em disco no arquivo de CAIXAS_LANÇAMENTOS!")}};
    }
    // The journal goes once the answer is kept (the server does it after this returns).
    return {0, {QString::number(r.chave())}};
}

SituacaoDiario ResolvaDiarioLancamento(const QString& base, QString& id, QStringList& resposta) {
    if (!QFileInfo::exists(arquivoDiario(base))) return SituacaoDiario::Nenhum;
    DiarioLancamento d;
    if (!leiaDiario(base, d)) {
        QFile::remove(arquivoDiario(base));
        return SituacaoDiario::NaoGravado;
    }
    QList<RegLancamentoCaixa> agora;
    if (!leiaLancamentos(d.turno, agora)) return SituacaoDiario::Indefinido;
    // Only this server appends to the shift's run of the shared file: the entry went in when it
    // is among those that came after the count the journal noted.
    for (int i = d.quantidade; i < agora.size(); ++i) {
        if (agora[i].bytes() != d.registro) continue;
        id = d.id;
        resposta = {QString::number(d.turno)};
        return SituacaoDiario::Gravado;
    }
    QFile::remove(arquivoDiario(base));
    return SituacaoDiario::NaoGravado;
}

void RemovaDiarioLancamento(const QString& base) { QFile::remove(arquivoDiario(base)); }
