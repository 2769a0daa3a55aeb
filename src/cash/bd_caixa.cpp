#include "cash/bd_caixa.h"

bool ConsultaCaixa::crie() {
    Conexao* conexao = BD().FB_ConexaoServerDaThread();
    if (!conexao) return false;
    BD().FB_CriarQueryConexao(conexao, consulta, transacao);
    return true;
}

void ConsultaCaixa::prepare(const QString& sql, std::initializer_list<std::pair<const char*, ValorSQL>> valores) {
    consulta->feche();
    consulta->definaSQL(sql);
    for (const auto& [nome, valor] : valores) consulta->parametro(QString::fromLatin1(nome), valor);
}

bool ConsultaCaixa::executeProtegido() {
    return BD().FB_ExecQueryProtegidoSilencioso(*consulta, *transacao);
}

QString ConsultaCaixa::erro() const {
    const QString e = consulta->erro().texto();
    return e.isEmpty() ? transacao->erro().texto() : e;
}
