#include "data/tbdpadrao.h"

#include "common/texto.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/erro_prefixado.h"

#include <limits>

namespace {

const QString PrefixoIniciar =
    QStringLiteral("Falha ao iniciar componente padrão da base de dados: ");

}  // namespace

TBDPadrao::TBDPadrao(Conexao* conexao) {
    if (conexao == nullptr) return;
    ComPrefixoDeErro(PrefixoIniciar, [&] { Query = BD().FB_PrepararQuery(conexao); });
}

TBDPadrao::~TBDPadrao() = default;

void TBDPadrao::DefinirConexao(Conexao* conexao) {
    ComPrefixoDeErro(PrefixoIniciar, [&] {
        if (conexao == nullptr) throw ExcecaoBD(QStringLiteral("Connection foi passado nil"));
        ConsultaPtr nova = BD().FB_PrepararQuery(conexao);
        Query = std::move(nova);
    });
}

bool TBDPadrao::Vazio() {
    return ComPrefixoDeErro(QStringLiteral("Falha ao verificar se lista está vazia: "), [&] {
        Consulta& q = QueryIniciada();
        if (!q.ativa()) return true;
        // Past the end, the rows already walked tell whether there were any.
        return q.eof() && q.totalLinhas() == 0;
    });
}

bool TBDPadrao::FimDaLista() {
    return ComPrefixoDeErro(QStringLiteral("Falha ao verificar final da lista: "), [&] {
        Consulta& q = QueryIniciada();
        return !q.ativa() || q.eof();
    });
}

void TBDPadrao::LiberarQuery() { Query.reset(); }

void TBDPadrao::LerRegistro() {
    ComPrefixoDeErro(QStringLiteral("Falha ao ler registro: "), [&] {
        Consulta& q = QueryIniciada();
        AtribuirCampos();
        // proximo() is also false at the end, and the query keeps its last error: only a new
        // error is a failure of this move.
        const QString erroAnterior = q.erro().texto();
        if (!q.proximo() && q.erro().texto() != erroAnterior) FalheComErroDe(q);
    });
}

Consulta& TBDPadrao::QueryIniciada() const {
    if (!Query) throw ExcecaoBD(ErroQueryNaoInicializada);
    return *Query;
}

void TBDPadrao::Parametro(Consulta& consulta, const char* nome, const ValorSQL& valor) {
    if (!consulta.parametro(QString::fromLatin1(nome), valor)) FalheComErroDe(consulta);
}

void TBDPadrao::Abra(Consulta& consulta, const QStringList& sql, Parametros parametros) {
    consulta.feche();
    consulta.definaSQL(sql);
    for (const auto& [nome, valor] : parametros) Parametro(consulta, nome, valor);
    if (!consulta.abra()) FalheComErroDe(consulta);
}

void TBDPadrao::Execute(Consulta& consulta, const QStringList& sql, Parametros parametros) {
    consulta.feche();
    consulta.definaSQL(sql);
    for (const auto& [nome, valor] : parametros) Parametro(consulta, nome, valor);
    if (!consulta.execute()) FalheComErroDe(consulta);
}

void TBDPadrao::FalheComErroDe(const Consulta& consulta) {
    throw ExcecaoBD(consulta.erro().texto());
}

int32_t TBDPadrao::CampoInteiro(const char* nome) const {
    const Consulta& q = QueryIniciada();
    const QString coluna = QString::fromLatin1(nome);
    const Campo campo = q.campo(coluna);
    if (!campo.existe()) FalheComErroDe(q);
    if (campo.nulo()) return 0;
    const int64_t valor = campo.inteiro64();
    if (valor < std::numeric_limits<int32_t>::min() || valor > std::numeric_limits<int32_t>::max())
        throw ExcecaoBD(
            QStringLiteral("Valor %1 fora dos limites de um inteiro em %2").arg(valor).arg(coluna));
    return int32_t(valor);
}

QString TBDPadrao::CampoTexto(const char* nome) const {
    const Consulta& q = QueryIniciada();
    const QString coluna = QString::fromLatin1(nome);
    const Campo campo = q.campo(coluna);
    if (!campo.existe()) FalheComErroDe(q);
    return campo.texto();
}

bool TBDPadrao::CampoBooleano(const char* nome) const { return TFToBool(CampoTexto(nome)); }
