#include "cash/fechamento/partes_fechamento.h"

#include "cash/bd_caixa.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/regs_flags.h"

#include <algorithm>

namespace {

std::function<void(const char*)> g_passoFechamento;

}  // namespace

extern const QString SessaoExportacaoPendente = QStringLiteral("EXPORTACAO CAIXA PENDENTE");

void instalePassoFechamentoCaixa(std::function<void(const char*)> passo) { g_passoFechamento = std::move(passo); }

void PassoFechamentoCaixa(const char* nome) {
    if (g_passoFechamento) g_passoFechamento(nome);
}

QString LinhaBicoFechamento::textoInicial() const { return ValorToTextoMilhar(3, Inicial); }
QString LinhaBicoFechamento::textoVolume() const { return ValorToTextoMilhar(3, Volume) + QStringLiteral(" L"); }
QString LinhaBicoFechamento::textoSistema() const { return ValorToTextoMilhar(3, Sistema); }

QList<Valor> ItensDiferencaEncerrante(Valor litros) {
    const Valor maximo = Valor::deInteiro(9999), sobra = Valor::deBruto(1000);
    QList<Valor> itens;
    Valor restante = litros;
    do {
        const Valor q = restante > maximo ? maximo : restante;
        itens << q;
        restante -= q;
    } while (restante > sobra);
    return itens;
}

ItemDiferencaEncerrante ItemDiferencaPeloValor(Valor litros, Valor preco) {
    ItemDiferencaEncerrante item;
    item.valor = ArredondeValor(2, litros.vezes(preco));
    item.quantidade = litros;
    CalculeQuantidadePeloTotal(item.quantidade, item.valor, preco);
    item.registrado = ArredondeValor(2, item.quantidade.vezes(preco));
    return item;
}

Valor ValorCupomDiferenca(Valor litros, Valor preco, bool documentoEletronico) {
    if (documentoEletronico) return ArredondeValor(2, litros.vezes(preco));
    Valor total;
    for (const Valor q : ItensDiferencaEncerrante(litros)) total += ItemDiferencaPeloValor(q, preco).registrado;
    return total;
}

QList<int32_t> ExportacoesCaixaPendentes(bool* respondeu) {
    QList<int32_t> turnos;
    if (respondeu) *respondeu = false;
    ConsultaCaixa q;
    if (!q.crie()) return turnos;
    q.prepare(QStringLiteral("SELECT CHAVE FROM REGS WHERE SESSAO=:SESSAO AND USUARIO=''"),
              {{"SESSAO", SessaoExportacaoPendente}});
    if (!BD().FB_OpenQuery(*q)) return turnos;
    for (; !q->eof(); q->proximo()) {
        const int32_t turno = q->campo("CHAVE").texto().trimmed().toInt();
        if (turno > 0 && !turnos.contains(turno)) turnos << turno;
    }
    if (respondeu) *respondeu = true;
    std::sort(turnos.begin(), turnos.end());
    return turnos;
}

bool MarqueExportacaoPendente(int32_t turno) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("UPDATE OR INSERT INTO REGS (SESSAO, CHAVE, USUARIO, VALOR) VALUES (:SESSAO, :CHAVE, '', "
                             ":VALOR) MATCHING (SESSAO, CHAVE, USUARIO)"),
              {{"SESSAO", SessaoExportacaoPendente},
               {"CHAVE", QString::number(turno)},
               {"VALOR", frmMain().NomeMaquina.toUpper().left(128)}});
    return q.executeProtegido();
}
